/*
 * Decides, while a run goes on, which of a scenario's expectations hold, and words a failure for
 * those that do not. The constructor sorts expectations by what feeds them: trace entries by name,
 * device state by time. finished() takes a trace entry to the expectations indexed under its name
 * and offer() records a match or a near miss; the clock's observer reads device facts when they
 * fall due. Both write into m_progress, which runs parallel to the expectations by index. finish()
 * comes last, turns that progress into failures and is meant to be called once, since it appends
 * to m_failures.
 */
#include "ExpectationChecker.h"

#include "EntryText.h"
#include "NearestName.h"
#include "SystemControls.h"
#include "TraceFilter.h"
#include "WorldEventText.h"

#include "device/Text.h"
#include "trace/MessageNames.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace emulator {

namespace {

// How many entries a failure shows, and how many matches of one step of an order are kept.
constexpr std::size_t kShown = 5;
// Bounds the memory of an order whose step matches very often. Once a step has this many matches,
// later ones are not kept.
constexpr std::size_t kMostKept = 100000;

// What is kept of an entry once the trace has moved on: the id to compare positions in an order,
// the time for messages, and the finished text, so that the entry itself need not stay alive.
struct Seen {
    trace::EntryId id = trace::kNoEntry;
    device::TimeMs time = 0;
    // One text for all the expectations that keep the same entry.
    std::shared_ptr<const std::string> line;
};

// The format must take exactly one unsigned int. The longest used here, "0x%08X", writes 10
// characters and the terminator, which fits in 16.
std::string hex(std::uint32_t value, const char* format) {
    char text[16];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
    return text;
}

std::string ms(device::TimeMs time) {
    return std::to_string(time) + " ms";
}

// A world event goes by its name in the trace or by its words in the timeline.
bool name_matches(const EntryPattern& pattern, const trace::TraceEntry& entry,
                  const ValueText& values) {
    // The kind is tested before the name because one name index serves calls and messages alike:
    // an entry found there by name may still be of the wrong kind.
    if (entry.kind != pattern.kind)
        return false;
    // An output entry is recognised by its "line" argument and not by its name; without that
    // argument it matches no pattern.
    if (entry.kind == trace::TraceKind::Output) {
        const trace::Value* line = entry.arg("line");
        return line && glob_matches(pattern.name, line->text());
    }
    if (glob_matches(pattern.name, entry.name))
        return true;
    if (entry.kind != trace::TraceKind::World)
        return false;
    // The words are composed only after the plain name has failed to match, so the usual case
    // costs no text building.
    std::string words;
    append_world_event(words, entry, values);
    return glob_matches(pattern.name, words);
}

// An argument by name, or a field inside one: "pProcInfo.dwProcessId". A parameter the call
// filled in is read as it came back.
const trace::Value* find_value(const trace::TraceEntry& entry, std::string_view path) {
    // For "pProcInfo.dwProcessId" the dot is at 9 and head is "pProcInfo". Without a dot the
    // position is npos, and substr(0, npos) takes the whole path as the name.
    std::size_t dot = path.find('.');
    std::string_view head = path.substr(0, dot);
    const trace::Value* value = nullptr;
    for (const trace::Field& field : entry.out)
        if (field.name == head)
            value = &field.value;
    // The arguments as passed are asked only when no filled-in parameter has that name, so a
    // returned value takes precedence over the one that went in.
    if (!value)
        value = entry.arg(head);
    // Each turn drops the part already used and steps one field deeper: after "pProcInfo." is
    // removed, "dwProcessId" is looked up and dot becomes npos, which ends the loop. A part that
    // is no structure, or has no such field, yields null and ends it too.
    while (value && dot != std::string_view::npos) {
        path.remove_prefix(dot + 1);
        dot = path.find('.');
        value = value->type() == trace::ValueType::Structure ? value->field(path.substr(0, dot))
                                                             : nullptr;
    }
    return value;
}

// The value as a number for comparing with a number or a truth in a pattern, or nothing for types
// without one. A pattern of true or false therefore fails on a string: having no number is not the
// same as being false.
std::optional<std::int64_t> number_of(const trace::Value& value) {
    switch (value.type()) {
    case trace::ValueType::Integer:
    case trace::ValueType::Symbol:
        return value.as_integer();
    case trace::ValueType::Unsigned:
    case trace::ValueType::Handle:
    case trace::ValueType::Colour:
    case trace::ValueType::Boolean:
        return static_cast<std::int64_t>(value.as_unsigned());
    // A pointer counts as 1 when present and 0 when not, so a pattern can ask for it with true or
    // false but cannot ask for an address.
    case trace::ValueType::Pointer:
        return value.is_present() ? 1 : 0;
    default:
        return std::nullopt;
    }
}

// The type written in the scenario chooses the comparison. A number must be equal, so 1 does not
// match 5; a truth asks only for zero or not, so true does match 5; a text is a wildcard pattern.
bool value_matches(const ValuePattern& want, const trace::Value& value, const ValueText& values) {
    if (const auto* number = std::get_if<std::int64_t>(&want)) {
        auto actual = number_of(value);
        return actual && *actual == *number;
    }
    if (const auto* truth = std::get_if<bool>(&want)) {
        auto actual = number_of(value);
        return actual && (*actual != 0) == *truth;
    }
    const std::string& text = std::get<std::string>(want);
    // A string is matched by its own text, before the general wording of values comes into play.
    if (value.type() == trace::ValueType::String)
        return glob_matches(text, value.text());
    // A symbol may be given by its name or, failing that, by the wording the timeline uses, so a
    // miss here falls through to the last line.
    if (value.type() == trace::ValueType::Symbol && glob_matches(text, value.name()))
        return true;
    return glob_matches(text, values.text(value));
}

// Assumes the name has been matched already. What the pattern leaves out is not looked at, so one
// without arguments, result or error accepts the entry as it is.
bool details_match(const EntryPattern& pattern, const trace::TraceEntry& entry,
                   const ValueText& values) {
    for (const ArgumentPattern& arg : pattern.args) {
        const trace::Value* value = find_value(entry, arg.name);
        if (!value || !value_matches(arg.value, *value, values))
            return false;
    }
    // A wanted result needs a call that returned and has a result; otherwise the entry fails,
    // whatever value is wanted.
    if (pattern.result && (entry.result.is_none() || !entry.returned ||
                           !value_matches(*pattern.result, entry.result, values)))
        return false;
    return !pattern.error || entry.error == pattern.error;
}

// The patterns of the entries an expectation looks for: none for one of the state or the end.
std::vector<const EntryPattern*> entry_patterns(const Expectation& expectation) {
    std::vector<const EntryPattern*> patterns;
    if (const auto* expected = std::get_if<EntryExpectation>(&expectation.what))
        patterns.push_back(&expected->pattern);
    if (const auto* order = std::get_if<OrderExpectation>(&expectation.what))
        for (const EntryPattern& step : order->steps)
            patterns.push_back(&step);
    return patterns;
}

// Keeps the few entries nearest to the expected time, the earlier first among equals.
void keep_nearest(std::vector<std::pair<device::TimeMs, Seen>>& nearest, device::TimeMs distance,
                  Seen seen) {
    // A full list ending at distance 40 turns away another 40 but takes a 35, and the 40 at its
    // end then drops out.
    if (nearest.size() == kShown && nearest.back().first <= distance)
        return;
    // upper_bound finds the place after equal distances: a new 20 among 10, 20, 30 goes between
    // the second 20's position and 30, behind the one that came first.
    auto place =
        std::upper_bound(nearest.begin(), nearest.end(), distance,
                         [](device::TimeMs d, const auto& kept) { return d < kept.first; });
    nearest.insert(place, {distance, std::move(seen)});
    if (nearest.size() > kShown)
        nearest.pop_back();
}

// Where the names of a kind that happened are kept: calls, messages and world events.
std::optional<std::size_t> names_seen_slot(trace::TraceKind kind) {
    // The numbers index ByName::seen. Output lines have no slot, as they are told apart by their
    // text, and so an output pattern gets no suggestion of a similar name.
    switch (kind) {
    case trace::TraceKind::Call:
        return 0;
    case trace::TraceKind::Message:
        return 1;
    case trace::TraceKind::World:
        return 2;
    default:
        return std::nullopt;
    }
}

const std::vector<std::string_view>& known_message_names() {
    // Built on first use and kept, since it walks 65536 ids. The counter is wider than 16 bits so
    // that it can pass 0xFFFF and end the loop.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> known;
        for (std::uint32_t id = 0; id <= 0xFFFF; ++id)
            if (const char* name = trace::known_message_name(id))
                known.push_back(name);
        return known;
    }();
    return names;
}

// Without any count one match is enough, while an exact count of 0 asks that nothing matched. The
// parser refuses both rules together, so the order of the tests decides nothing.
bool count_holds(const CountRule& count, std::uint64_t matched) {
    if (count.exactly)
        return matched == *count.exactly;
    return matched >= count.at_least.value_or(1);
}

std::string found_count(std::uint64_t matched) {
    if (matched == 0)
        return "found none";
    return "found " + std::to_string(matched) + (matched == 1 ? " match" : " matches");
}

} // namespace

// What has been learnt so far about one expectation. Which fields are used depends on its form;
// the others stay empty.
struct ExpectationChecker::Progress {
    // A single entry expected: the matches and the entries of that name that did not match.
    std::uint64_t matched = 0;
    // At most kShown are kept for the report, while matched goes on counting beyond them.
    std::vector<Seen> matches;
    std::vector<std::pair<device::TimeMs, Seen>> nearest;
    // An order: what matched each step, in the order the entries finished.
    std::vector<std::vector<Seen>> steps;
    // Facts at a time: read yet, and what they were when they did not hold.
    bool read = false;
    // Empty after a read means that the facts held; before a read it says nothing, which is why
    // read is kept beside it.
    std::optional<std::string> state_failure;
};

// The region must lie inside the screen, as the parser makes sure: rows and columns are not
// checked here. Xor before multiply, the colour order and the row order all shape the result, so
// changing one would invalidate checksums already written in scenarios. The multiplication wraps
// at 32 bits, as the hash intends, and an empty region gives the starting value.
std::uint32_t region_checksum(const device::Bitmap& screen, const device::Rect& region) {
    std::uint32_t hash = 2166136261u;
    for (int y = region.y; y < region.y + region.height; ++y) {
        const device::Color* row = screen.row(y);
        for (int x = region.x; x < region.x + region.width; ++x) {
            for (std::uint8_t byte : {row[x].r, row[x].g, row[x].b}) {
                hash ^= byte;
                hash *= 16777619u;
            }
        }
    }
    return hash;
}

// The expectations are held by reference, and the name index and glob groups view their pattern
// names, so the caller's vector must outlive the checker and stay unchanged. Index i means the
// same expectation in m_expectations, m_progress and the indexes.
ExpectationChecker::ExpectationChecker(device::Device& device,
                                       const std::vector<Expectation>& expectations,
                                       ValueText values)
    : m_device(device), m_expectations(expectations), m_values(std::move(values)),
      m_progress(expectations.size()) {
    for (std::size_t i = 0; i < expectations.size(); ++i) {
        // A slot for every step exists from the start, so offer() and finish() can index by step
        // even when nothing has matched.
        if (const auto* order = std::get_if<OrderExpectation>(&expectations[i].what))
            m_progress[i].steps.resize(order->steps.size());
        if (const auto* state = std::get_if<StateExpectation>(&expectations[i].what)) {
            // Time stops there, so that the state is read when it is due and not later.
            device.clock().schedule_at(state->at, [] {});
            m_states_by_time.push_back(i);
        }
        index_by_name(i, entry_patterns(expectations[i]));
    }
    // read_state_due() walks this list with a single cursor and stops at the first time still to
    // come, so it must be sorted by time. The stable sort keeps expectations of the same moment in
    // scenario order.
    std::stable_sort(m_states_by_time.begin(), m_states_by_time.end(),
                     [&](std::size_t a, std::size_t b) {
                         return std::get<StateExpectation>(expectations[a].what).at <
                                std::get<StateExpectation>(expectations[b].what).at;
                     });
    // The observer keeps this, so the checker must stay alive and in place while the device can
    // still advance its time. Without facts to read, the clock is spared the call.
    if (!m_states_by_time.empty())
        device.add_time_observer([this] { read_state_due(); });
}

// Every entry is offered only to the expectations that may match its name: those naming it
// exactly, and those with a wildcard, an output line or a world event's words.
void ExpectationChecker::index_by_name(std::size_t index,
                                       const std::vector<const EntryPattern*>& patterns) {
    if (patterns.empty())
        return;
    // One wildcard, output or world pattern moves the whole expectation out of the exact index. An
    // order with both an exact and a wildcard step would otherwise sit in two indexes and be
    // offered the same entry twice.
    bool literal = std::all_of(patterns.begin(), patterns.end(), [](const EntryPattern* p) {
        return (p->kind == trace::TraceKind::Call || p->kind == trace::TraceKind::Message) &&
               p->name.find_first_of("*?") == std::string::npos;
    });
    if (!literal) {
        // finished() asks only whether this list is empty, to skip the wildcard side altogether.
        m_by_any_name.push_back(index);
        for (const EntryPattern* pattern : patterns)
            if (pattern->kind == trace::TraceKind::Call ||
                pattern->kind == trace::TraceKind::Message) {
                // The candidate position is the one a new group would get. If the kind and text
                // are already there, try_emplace leaves the map alone and returns the existing
                // group's position.
                auto [place, added] = m_glob_group_of.try_emplace(
                    std::make_pair(pattern->kind, std::string_view(pattern->name)),
                    m_glob_groups.size());
                if (added)
                    m_glob_groups.push_back({pattern->kind, pattern->name, {}});
                std::vector<std::size_t>& group = m_glob_groups[place->second].expectations;
                // Expectations are indexed in rising order, so a repeat within one expectation can
                // only be at the back. An order with the same pattern in two steps is thus entered
                // once.
                if (group.empty() || group.back() != index)
                    group.push_back(index);
            }
        auto looks_for = [&patterns](trace::TraceKind kind) {
            return std::any_of(patterns.begin(), patterns.end(),
                               [kind](const EntryPattern* p) { return p->kind == kind; });
        };
        // An order may look for both kinds and stand in both lists; an entry has one kind, so it
        // still comes to that order once.
        if (looks_for(trace::TraceKind::Output))
            m_by_output.push_back(index);
        if (looks_for(trace::TraceKind::World))
            m_by_world.push_back(index);
        return;
    }
    for (const EntryPattern* pattern : patterns) {
        // The map is keyed by name alone, without the kind. The same check of the back keeps an
        // order that names a call twice from being offered it twice, which would record its
        // matches double.
        std::vector<std::size_t>& named = m_by_name.map()[pattern->name].exactly;
        if (named.empty() || named.back() != index)
            named.push_back(index);
    }
}

// Defined here because Progress is complete only in this file, and destroying the vector of it
// needs the full type.
ExpectationChecker::~ExpectationChecker() = default;

// An entry is offered to all the expectations that may want it one after the other: its line
// is written once, for the first that keeps it.
std::shared_ptr<const std::string> ExpectationChecker::entry_line(const trace::TraceEntry& entry) {
    // The pointer is tested as well as the id, because m_last_line_id starts as kNoEntry with no
    // line behind it.
    if (m_last_line && m_last_line_id == entry.id)
        return m_last_line;
    std::string line;
    append_entry_time(line, entry.time);
    append_entry(line, entry, m_values);
    m_last_line_id = entry.id;
    m_last_line = std::make_shared<const std::string>(std::move(line));
    return m_last_line;
}

void ExpectationChecker::finished(const trace::TraceEntry& entry) {
    bool is_call = entry.kind == trace::TraceKind::Call || entry.kind == trace::TraceKind::Message;
    ByName& known =
        m_by_name.find_or_add(entry.name, !entry.has_own_name(), [] { return ByName{}; });
    // Noted even when no expectation wants the entry, as nearest_name() later draws its
    // suggestions from these names.
    if (auto slot = names_seen_slot(entry.kind))
        known.seen[*slot] = true;
    // These matched by name but perhaps not by kind, so offer() is left to check the pattern
    // again.
    for (std::size_t index : known.exactly)
        offer(index, entry);
    if (m_by_any_name.empty())
        return;
    // Calls and messages use the lists cached for their name. The rest have words that depend on
    // the entry's facts, so nothing can be cached by name and the pattern is tested for each one.
    const std::vector<std::size_t>& others =
        is_call ? by_glob(known, entry.kind, entry.name)
                : (entry.kind == trace::TraceKind::Output ? m_by_output : m_by_world);
    // For a call or message by_glob() has already matched kind and name, which saves a
    // single-entry expectation the second test. An order ignores the flag, as it must find out
    // which of its steps matched.
    for (std::size_t index : others)
        offer(index, entry, is_call);
}

// The expectations with a wildcard that may count an entry of this kind and name: those with
// a pattern of that kind that matches the name, in the order they stand.
const std::vector<std::size_t>& ExpectationChecker::by_glob(ByName& known, trace::TraceKind kind,
                                                            std::string_view name) {
    std::optional<std::vector<std::size_t>>& matching =
        known.by_glob[kind == trace::TraceKind::Call ? 0 : 1];
    // An empty list is an answer too: the optional tells a name no wildcard matches from one not
    // looked up yet.
    if (matching)
        return *matching;
    matching.emplace();
    for (const GlobGroup& group : m_glob_groups)
        if (group.kind == kind && glob_matches(group.name, name))
            matching->insert(matching->end(), group.expectations.begin(), group.expectations.end());
    // An expectation can come from several groups. With "Create*" wanted by 0 and 3 and "*Window"
    // by 3 and 5, CreateWindow collects 0, 3, 3, 5, and is left with 0, 3, 5.
    std::sort(matching->begin(), matching->end());
    matching->erase(std::unique(matching->begin(), matching->end()), matching->end());
    return *matching;
}

void ExpectationChecker::offer(std::size_t i, const trace::TraceEntry& entry, bool name_matched) {
    Progress& progress = m_progress[i];
    if (const auto* expected = std::get_if<EntryExpectation>(&m_expectations[i].what)) {
        if (!name_matched && !name_matches(expected->pattern, entry, m_values))
            return;
        // Falling outside the window and having the wrong details are treated alike: the right
        // name makes the entry a near miss, to be shown if nothing matched.
        if (expected->window.contains(entry.time) &&
            details_match(expected->pattern, entry, m_values)) {
            if (progress.matches.size() < kShown) {
                if (progress.matches.empty())
                    progress.matches.reserve(kShown);
                progress.matches.push_back({entry.id, entry.time, entry_line(entry)});
            }
            ++progress.matched;
        } else {
            device::TimeMs distance = expected->window.distance(entry.time);
            // The same test as in keep_nearest(), made first so that no line is written for an
            // entry that would be dropped at once.
            if (progress.nearest.size() < kShown || distance < progress.nearest.back().first)
                keep_nearest(progress.nearest, distance, {entry.id, entry.time, entry_line(entry)});
        }
    } else if (const auto* order = std::get_if<OrderExpectation>(&m_expectations[i].what)) {
        // One entry may be kept under several steps; finish() sees to it that it serves only one.
        // The test for room comes first, then the name, and the costlier details last.
        for (std::size_t step = 0; step < order->steps.size(); ++step) {
            if (progress.steps[step].size() < kMostKept &&
                name_matches(order->steps[step], entry, m_values) &&
                order->window.contains(entry.time) &&
                details_match(order->steps[step], entry, m_values))
                progress.steps[step].push_back({entry.id, entry.time, entry_line(entry)});
        }
    }
}

void ExpectationChecker::read_state_due() {
    // Several facts may fall due at one moment, so the loop reads on until it meets a time still
    // ahead. The cursor never goes back, so each state is read once.
    while (m_states_read < m_states_by_time.size()) {
        std::size_t index = m_states_by_time[m_states_read];
        const auto& state = std::get<StateExpectation>(m_expectations[index].what);
        if (state.at > m_device.now())
            return;
        read_state(state, m_progress[index]);
        ++m_states_read;
    }
}

void ExpectationChecker::read_state(const StateExpectation& expected, Progress& progress) {
    progress.read = true;
    // One overload for each kind of facts. Each returns nothing when the facts hold and otherwise
    // words what was found instead.
    struct Read {
        device::Device& device;

        std::optional<std::string> operator()(const ProcessFacts& facts) const {
            std::uint32_t running = 0;
            const device::Process* ended = nullptr;
            bool started = false;
            for (const auto& process : device.processes()) {
                if (!device::equal_ignoring_case(process->program().path, facts.path))
                    continue;
                started = true;
                if (process->is_running())
                    ++running;
                else
                    ended = process.get();
            }
            // Facts left out count as held. With no process of that path, running = false and
            // instances = 0 hold, but an exit code fails, as there is no ended process to take it
            // from. With several ended ones, the last in the device's list is compared.
            bool holds = (!facts.running || (running > 0) == *facts.running) &&
                         (!facts.instances || running == *facts.instances) &&
                         (!facts.exit_code || (ended && ended->exit_code() == *facts.exit_code));
            if (holds)
                return std::nullopt;
            if (!started)
                return "no process of it had started";
            std::string text = std::to_string(running) +
                               (running == 1 ? " process" : " processes") + " of it running";
            if (ended)
                text +=
                    "; the last to end ended with exit code " + std::to_string(ended->exit_code());
            return text;
        }
        std::optional<std::string> operator()(const FrontFacts& facts) const {
            const device::Window* front =
                device.windows().windows().find(device.windows().active());
            if (front && front->class_name == facts.window_class)
                return std::nullopt;
            return front ? "in front: " + device::to_utf8(front->class_name)
                         : std::string("no window was in front");
        }
        std::optional<std::string> operator()(const WindowFacts& facts) const {
            // Exactly one of class and control id is set by the parser, so control_id can be read
            // whenever the class is absent.
            const device::Window* window =
                facts.window_class
                    ? device.windows().windows().find_by_class(*facts.window_class)
                    : find_system_control(device, [&](const device::Window& control) {
                          return control.id == *facts.control_id;
                      });
            if (!window)
                return facts.window_class ? "no window of that class existed"
                                          : "no control with that id was on the system's windows";
            // The window must exist even when hidden or disabled is what is wanted: one that is
            // absent has failed above.
            if ((!facts.enabled || window->is_enabled() == *facts.enabled) &&
                (!facts.visible || window->is_visible() == *facts.visible))
                return std::nullopt;
            return std::string("it was ") + (window->is_enabled() ? "enabled" : "disabled") + ", " +
                   (window->is_visible() ? "shown" : "hidden");
        }
        std::optional<std::string> operator()(const ScreenFacts& facts) const {
            if (device.screen_on() == facts.on)
                return std::nullopt;
            return device.screen_on() ? "the screen was on" : "the screen was off";
        }
        std::optional<std::string> operator()(const EventFacts& facts) const {
            std::shared_ptr<device::Event> event = device.find_event(facts.name);
            if (!event)
                return "no event of that name existed";
            if ((!facts.set || event->is_signalled() == *facts.set) &&
                (!facts.data || event->data() == *facts.data))
                return std::nullopt;
            return std::string("it was ") + (event->is_signalled() ? "set" : "not set") +
                   ", data " + hex(event->data(), "0x%08X");
        }
        std::optional<std::string> operator()(const PixelFacts& facts) const {
            device::Color pixel =
                device.windows().compose_screen().pixel(facts.point.x, facts.point.y);
            // Packed as the parser reads "#RRGGBB": red 0x12, green 0x34 and blue 0x56 give
            // 0x123456.
            std::uint32_t colour = (static_cast<std::uint32_t>(pixel.r) << 16) |
                                   (static_cast<std::uint32_t>(pixel.g) << 8) | pixel.b;
            if (colour == facts.colour)
                return std::nullopt;
            return "it was " + hex(colour, "#%06X");
        }
        std::optional<std::string> operator()(const RegionFacts& facts) const {
            std::uint32_t checksum = region_checksum(device.windows().compose_screen(), facts.rect);
            if (checksum == facts.checksum)
                return std::nullopt;
            return "its checksum was " + hex(checksum, "0x%08X");
        }
    };
    progress.state_failure = std::visit(Read{m_device}, expected.facts);
}

// The name the expectation probably meant: one that happened in the run, or a message the
// platform knows; sorted, so that the choice among equals does not depend on the hash.
std::string ExpectationChecker::nearest_name(const EntryPattern& pattern) const {
    // A pattern with wildcards names nothing in particular, so it gets no suggestion; neither does
    // a kind without a slot. The empty text can be appended to a message as it is.
    auto slot = names_seen_slot(pattern.kind);
    if (!slot || pattern.name.find_first_of("*?") != std::string::npos)
        return "";
    NearestName nearest(pattern.name);
    std::vector<std::string_view> seen;
    for (const auto& [name, known] : m_by_name.map()) {
        if (known.seen[*slot])
            seen.push_back(name);
    }
    std::sort(seen.begin(), seen.end());
    nearest.offer_all(seen);
    if (pattern.kind == trace::TraceKind::Message)
        nearest.offer_all(known_message_names());
    return nearest.did_you_mean(false);
}

void ExpectationChecker::finish(std::optional<int> supervisor_exit) {
    // Catches facts due at the very moment the run ended. Those with a later time stay unread and
    // are reported as such below.
    read_state_due();
    device::TimeMs end = m_device.now();
    for (std::size_t i = 0; i < m_expectations.size(); ++i) {
        const Expectation& expectation = m_expectations[i];
        Progress& progress = m_progress[i];
        // Prepared before the outcome is known: in the branches below, continue means that the
        // expectation held and drops it, and reaching the end of the loop body records it.
        ExpectationFailure failure{expectation.line, expectation.summary, {}, {}};
        if (const auto* expected = std::get_if<EntryExpectation>(&expectation.what)) {
            if (count_holds(expected->count, progress.matched))
                continue;
            failure.found = found_count(progress.matched);
            // Matches are there but in the wrong number, so they are shown themselves; near misses
            // matter only when there was no match at all.
            if (!progress.matches.empty()) {
                for (const Seen& seen : progress.matches)
                    failure.entries.push_back(*seen.line);
            } else if (!progress.nearest.empty()) {
                failure.found += "; the nearest of that name";
                for (const auto& [distance, seen] : progress.nearest)
                    failure.entries.push_back(*seen.line);
            } else {
                failure.found +=
                    "; nothing of that name happened in the run" + nearest_name(expected->pattern);
            }
        } else if (const auto* order = std::get_if<OrderExpectation>(&expectation.what)) {
            trace::EntryId after = trace::kNoEntry;
            std::size_t step = 0;
            for (; step < order->steps.size(); ++step) {
                auto& seen = progress.steps[step];
                // Matches were added as entries finished, which need not be the order of their
                // ids, and the search below needs the ids rising.
                std::sort(seen.begin(), seen.end(),
                          [](const Seen& a, const Seen& b) { return a.id < b.id; });
                // Taking the earliest match after the previous step leaves the most room for the
                // steps to come. With ids 4 and 9 for the first step and 2 and 7 for the second,
                // it takes 4 and then 7. The strict comparison keeps one entry from serving two
                // steps.
                auto next = std::find_if(seen.begin(), seen.end(),
                                         [after](const Seen& s) { return s.id > after; });
                if (next == seen.end())
                    break;
                after = next->id;
                failure.entries.push_back(*next->line);
            }
            if (step == order->steps.size())
                continue;
            failure.found =
                "entry " + std::to_string(step + 1) + " of " + std::to_string(order->steps.size());
            // step counts from zero, so step + 1 is the failing entry as a reader counts and step
            // is the one before it. If the second of two matched only at id 2 and the first at 4,
            // this says that entry 2 of 2 matched only before entry 1.
            if (progress.steps[step].empty())
                failure.found += " never matched" + nearest_name(order->steps[step]);
            else
                failure.found += " matched only before entry " + std::to_string(step) +
                                 ", first at " + ms(progress.steps[step].front().time);
            if (!failure.entries.empty())
                failure.found += "; what matched before it";
        } else if (std::holds_alternative<StateExpectation>(expectation.what)) {
            if (!progress.read)
                failure.found = "the run ended at " + ms(end) + ", before that time";
            else if (progress.state_failure)
                failure.found = *progress.state_failure;
            else
                continue;
        } else if (const auto* ending = std::get_if<EndExpectation>(&expectation.what)) {
            // Both codes are compared as 32-bit patterns, so an expected 4294967295 equals an exit
            // with -1. An expected exit must also fall in the window, whereas "still running" asks
            // only that there was no exit code.
            bool holds = ending->exits ? supervisor_exit &&
                                             (!ending->exit_code ||
                                              static_cast<std::uint32_t>(*ending->exit_code) ==
                                                  static_cast<std::uint32_t>(*supervisor_exit)) &&
                                             ending->window.contains(end)
                                       : !supervisor_exit;
            if (holds)
                continue;
            failure.found = supervisor_exit
                                ? "the supervisor exited with code " +
                                      std::to_string(*supervisor_exit) + " at " + ms(end)
                                : "the supervisor was still running at the time limit, " + ms(end);
        }
        m_failures.push_back(std::move(failure));
    }
}

} // namespace emulator
