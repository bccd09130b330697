/*
 * Decides which trace entries are shown, by kind, name and time. The settings are joined by "and":
 * an entry must pass each one that is set, and one left empty or off lets everything through. The
 * tests on kind and name stand apart from the test on time, so that NameVerdicts can settle a
 * verdict for a name without looking at any entry's time.
 */
#include "TraceFilter.h"

#include <algorithm>
#include <array>

namespace emulator {

namespace {

// Calls that change the state of the device or of the system's windows.
constexpr std::array<std::string_view, 20> kStoryCalls{
    "CreateProcessW",   "TerminateProcess",
    "CreateEventW",     "EventModify",
    "SetEventData",     "ShowWindow",
    "SetWindowPos",     "SetForegroundWindow",
    "EnableWindow",     "SetWindowTextW",
    "DestroyWindow",    "SetTimer",
    "KillTimer",        "PostQuitMessage",
    "keybd_event",      "EndDialog",
    "CDialog::DoModal", "CreateDialogIndirectParamW",
    "FindWindowW",      "Sleep",
};

// Messages that carry a decision of the user or of the window system.
constexpr std::array<std::string_view, 6> kStoryMessages{
    "WM_COMMAND", "WM_ACTIVATE", "WM_INITDIALOG", "WM_KEYDOWN", "WM_CLOSE", "WM_DESTROY",
};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool any_matches(const std::vector<std::string>& patterns, std::string_view name) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [name](const std::string& pattern) { return glob_matches(pattern, name); });
}

} // namespace

// The pattern must cover the whole text, and case counts: `*` stands for any run of characters,
// even an empty one, and `?` for exactly one.
bool glob_matches(std::string_view pattern, std::string_view text) {
    // Iterative, with one point to come back to: linear for the patterns users write.
    std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        // Tested before the comparison of characters, so that a star in the pattern stays a
        // wildcard even where the text itself has a `*`.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // The last star takes in one more character and matching resumes behind it. For
            // "*Window" on "ShowWindow" this happens four times, until `resume` is 4 and the
            // capital W matches.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern can only match if it is all stars.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool tells_the_story(const trace::TraceEntry& entry) {
    return tells_the_story(entry.kind, entry.name);
}

bool tells_the_story(trace::TraceKind kind, std::string_view name) {
    switch (kind) {
    case trace::TraceKind::World:
    case trace::TraceKind::Output:
        return true;
    case trace::TraceKind::Call:
        return listed(kStoryCalls, name);
    case trace::TraceKind::Message:
        return listed(kStoryMessages, name);
    }
    return false;
}

bool TraceFilter::shows(const trace::TraceEntry& entry) const {
    return shows_name(entry.kind, entry.name) && shows_time(entry.time);
}

bool TraceFilter::shows_name(trace::TraceKind kind, std::string_view name) const {
    if (quiet && !tells_the_story(kind, name))
        return false;
    if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
        return false;
    bool is_call = kind == trace::TraceKind::Call || kind == trace::TraceKind::Message;
    // `calls` narrows calls and messages only, so output and world entries pass it; `excluded`
    // below is held against the names of all kinds and wins over `calls`.
    if (is_call && !calls.empty() && !any_matches(calls, name))
        return false;
    return excluded.empty() || !any_matches(excluded, name);
}

// Both ends belong to the range, and an end that is not set leaves that side open.
bool TraceFilter::shows_time(trace::TimeMs time) const {
    if (from && time < *from)
        return false;
    return !to || time <= *to;
}

// Tells whether shows_name can refuse anything, so it must cover each setting read there; one
// added to shows_name has to be added here as well.
bool TraceFilter::looks_at_names() const {
    return quiet || !kinds.empty() || !calls.empty() || !excluded.empty();
}

// With `inside` empty no pattern matches, so no entry counts as enclosing.
bool TraceFilter::names_enclosing(const trace::TraceEntry& entry) const {
    bool is_call = entry.kind == trace::TraceKind::Call || entry.kind == trace::TraceKind::Message;
    return is_call && any_matches(inside, entry.name);
}

// m_by_name is worked out from m_filter, since the parameter has been moved from by then; m_filter
// must therefore be initialised first.
NameVerdicts::NameVerdicts(TraceFilter filter)
    : m_filter(std::move(filter)), m_by_name(m_filter.looks_at_names()) {}

// Rests on kind and name alone: a Shown verdict does not mean that the entry's time is in range.
void NameVerdicts::decide(Verdict& verdict, trace::TraceKind kind, std::string_view name) const {
    verdict = m_filter.shows_name(kind, name) ? Verdict::Shown : Verdict::Hidden;
}

} // namespace emulator
