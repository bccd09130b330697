// Which entries the timeline shows: by kind, by name, by time and by what they happen in, as
// tracing tools filter.
#pragma once

#include "NameMap.h"

#include "trace/Trace.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace emulator {

struct TraceFilter {
    bool quiet = false;                  // the story only
    std::vector<trace::TraceKind> kinds; // empty: every kind
    std::vector<std::string> calls;      // globs on the names of calls and messages; empty: all
    std::vector<std::string> excluded;   // globs on names of any kind
    std::optional<trace::TimeMs> from;
    std::optional<trace::TimeMs> to;
    // Globs on the names of calls and messages: only what happens within them is shown
    // (with the filters above), and they themselves; empty: everything. Whether an entry
    // stands within one is known from the nesting (see TimelineSelection).
    std::vector<std::string> inside;

    // Whether an entry passes the filters that judge it on its own: all but `inside`.
    bool shows(const trace::TraceEntry& entry) const;
    // What the entry's kind and name decide, and what its time decides; an entry is shown
    // when both say so.
    bool shows_name(trace::TraceKind kind, std::string_view name) const;
    bool shows_time(trace::TimeMs time) const;
    // Whether the names matter at all: without it every name is shown.
    bool looks_at_names() const;
    // Whether `inside` names the entry.
    bool names_enclosing(const trace::TraceEntry& entry) const;
};

// The filter with its verdict on each name kept, so that the patterns and the story's lists
// are searched once a name, not once an entry.
class NameVerdicts {
public:
    explicit NameVerdicts(TraceFilter filter);

    bool shows(const trace::TraceEntry& entry) {
        return (!m_by_name || shows_name(entry.kind, entry.name, !entry.has_own_name())) &&
               m_filter.shows_time(entry.time);
    }
    const TraceFilter& filter() const { return m_filter; }

private:
    bool shows_name(trace::TraceKind kind, std::string_view name, bool literal) {
        Verdict& verdict = m_verdicts.find_or_add(
            name, literal, [] { return std::array<Verdict, 4>{}; })[static_cast<std::size_t>(kind)];
        if (verdict == Verdict::Unknown) [[unlikely]]
            decide(verdict, kind, name);
        return verdict == Verdict::Shown;
    }

    // By kind: not decided yet, hidden, shown.
    enum class Verdict : std::uint8_t { Unknown, Hidden, Shown };
    void decide(Verdict& verdict, trace::TraceKind kind, std::string_view name) const;

    TraceFilter m_filter;
    bool m_by_name;
    NameTable<std::array<Verdict, 4>> m_verdicts;
};

// '*' stands for any run of characters, '?' for one.
bool glob_matches(std::string_view pattern, std::string_view text);

// Whether an entry belongs to the story of a run: what the world did, what the system
// printed, and the calls and messages that change something, without the message loop's
// plumbing, the painting and the lookups.
bool tells_the_story(const trace::TraceEntry& entry);
bool tells_the_story(trace::TraceKind kind, std::string_view name);

} // namespace emulator
