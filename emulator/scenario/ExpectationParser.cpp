/*
 * Turns a scenario's "expect" tables into Expectation values, with a summary for each that a
 * failure can quote. read_expectation() finds the one form a table has and hands it to the reader
 * for entries, an order, a state or the end. These share one Reader for the table, check the keys
 * that belong together and stop through fail_at() at the place in the source that is wrong.
 * Unknown keys are rejected last, after the chosen reader has asked for its own.
 * ExpectationChecker relies on the combinations ruled out here and does not test them again.
 */
#include "ExpectationParser.h"

#include "device/Text.h"

#include <array>
#include <cstdio>
#include <limits>

namespace emulator {

namespace {

// Both the search for the form and read_pattern() go by this table, so a kind added here is
// accepted in [[expect]] and in the steps of an order alike.
constexpr std::array kEntryKinds{
    std::pair{"call", trace::TraceKind::Call},
    std::pair{"message", trace::TraceKind::Message},
    std::pair{"output", trace::TraceKind::Output},
    std::pair{"world", trace::TraceKind::World},
};
// A key added here needs its own branch in read_facts(), which takes whatever it has not
// recognised for a region.
constexpr std::array kStateKeys{"process", "front", "window", "control",
                                "screen",  "event", "pixel",  "region"};

// The quotes keep a text apart from a number or a truth in the summary: "5" was written as text, 5
// as a number.
std::string pattern_text(const ValuePattern& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return std::to_string(*number);
    if (const auto* truth = std::get_if<bool>(&value))
        return *truth ? "true" : "false";
    return "\"" + std::get<std::string>(value) + "\"";
}

// The TOML type settles how the checker will compare: 5 must be equal, true asks for nonzero, and
// "5" is matched as a pattern against text. Floats, dates, lists and tables are refused. fail_at()
// must not return, since no value follows it.
ValuePattern read_value(Reader& reader, const toml::node& node, const std::string& what) {
    if (node.is_integer())
        return node.as_integer()->get();
    if (node.is_boolean())
        return node.as_boolean()->get();
    if (node.is_string())
        return node.as_string()->get();
    reader.fail_at(node.source(), what + " must be a number, true or false, or a text");
}

std::string time_text(device::TimeMs time) {
    return std::to_string(time) + " ms";
}

// Begins with a space, or is empty for an open window, so that it can be appended directly. 500
// and 500 give " at 500 ms", 500 and 900 give " from 500 to 900 ms"; the equal case must be tested
// first or it would read as a range.
std::string window_text(const TimeWindow& window) {
    if (window.from && window.to && *window.from == *window.to)
        return " at " + time_text(*window.from);
    if (window.from && window.to)
        return " from " + std::to_string(*window.from) + " to " + time_text(*window.to);
    if (window.from)
        return " from " + time_text(*window.from);
    if (window.to)
        return " until " + time_text(*window.to);
    return "";
}

TimeWindow read_window(Reader& reader, const toml::table& table) {
    TimeWindow window;
    auto at = reader.duration("at_ms");
    window.from = reader.duration("from_ms");
    window.to = reader.duration("to_ms");
    if (at && (window.from || window.to))
        reader.fail_at(table.source(), "[[expect]] takes at_ms or from_ms and to_ms, not both");
    // A single time becomes a window that starts and ends there, so later code knows only windows.
    // An absent bound stays empty and leaves that side open.
    if (at)
        window.from = window.to = at;
    // Equal bounds are allowed and mean that one moment.
    if (window.from && window.to && *window.from > *window.to)
        reader.fail_at(table.source(), "\"from_ms\" must not be later than \"to_ms\"");
    return window;
}

// The entry keys of an [[expect]] or of one step of "in_order": what it is, its name, its
// arguments, result and error.
EntryPattern read_pattern(Reader& reader, const toml::table& table, const std::string& where) {
    EntryPattern pattern;
    int kinds = 0;
    // Goes through all the kinds rather than stopping at the first, so that a table with both call
    // and message is counted as two and refused below.
    for (const auto& [key, kind] : kEntryKinds) {
        if (auto name = reader.string(key)) {
            pattern.kind = kind;
            pattern.name = *name;
            ++kinds;
        }
    }
    if (kinds != 1)
        reader.fail_at(table.source(),
                       where + " needs exactly one of call, message, output and world");
    // An empty name would not say what to look for, so it is refused here, with the place in the
    // source.
    if (pattern.name.empty())
        reader.fail_at(table.source(), where + " needs a name (or a line, for output) to look for");
    if (const toml::table* args = reader.table("args")) {
        if (pattern.kind == trace::TraceKind::Output)
            reader.fail_at(args->source(),
                           "an output line has no \"args\"; the pattern is the line");
        // A key may be a path into a structure, such as "pProcInfo.dwProcessId", and has to be
        // quoted then: TOML reads a bare dotted key as a nested table, which read_value() refuses.
        // toml++ keeps tables sorted by key, so the summary lists arguments alphabetically and not
        // as written.
        for (const auto& [key, value] : *args)
            pattern.args.push_back(
                {std::string(key.str()),
                 read_value(reader, value, "\"" + std::string(key.str()) + "\"")});
    }
    if (const toml::node* result = reader.any("result")) {
        if (pattern.kind != trace::TraceKind::Call && pattern.kind != trace::TraceKind::Message)
            reader.fail_at(result->source(), "only calls and messages have a \"result\"");
        pattern.result = read_value(reader, *result, "\"result\"");
    }
    // The range is that of 32 unsigned bits, so the cast below loses nothing.
    if (auto error = reader.integer("error", 0, 0xFFFFFFFFLL)) {
        if (pattern.kind != trace::TraceKind::Call)
            reader.fail_at(table.get("error")->source(), "only calls set an \"error\"");
        pattern.error = static_cast<std::uint32_t>(*error);
    }
    return pattern;
}

// Writes the pattern much as it would look in a trace. After the kind, a call with one argument, a
// result and an error reads CloseHandle(hObject = 5) = false (error 6); parts not asked for leave
// no trace.
std::string pattern_summary(const EntryPattern& pattern) {
    std::string text = trace::trace_kind_name(pattern.kind);
    text += ' ';
    if (pattern.kind == trace::TraceKind::Output)
        return text + "\"" + pattern.name + "\"";
    text += pattern.name;
    if (!pattern.args.empty()) {
        text += '(';
        for (std::size_t i = 0; i < pattern.args.size(); ++i)
            text += (i ? ", " : "") + pattern.args[i].name + " = " +
                    pattern_text(pattern.args[i].value);
        text += ')';
    }
    if (pattern.result)
        text += " = " + pattern_text(*pattern.result);
    if (pattern.error)
        text += " (error " + std::to_string(*pattern.error) + ")";
    return text;
}

// 0 gives ", none", 1 gives ", 1 time" and 3 gives ", 3 times"; a lower bound of 2 gives ", at
// least 2 times". Without a rule it is empty, and the checker then wants one match or more.
std::string count_text(const CountRule& count) {
    if (count.exactly && *count.exactly == 0)
        return ", none";
    if (count.exactly)
        return ", " + std::to_string(*count.exactly) + (*count.exactly == 1 ? " time" : " times");
    if (count.at_least)
        return ", at least " + std::to_string(*count.at_least) +
               (*count.at_least == 1 ? " time" : " times");
    return "";
}

Expectation read_entries(Reader& reader, const toml::table& table) {
    EntryExpectation expected;
    expected.pattern = read_pattern(reader, table, "[[expect]]");
    expected.window = read_window(reader, table);
    // Zero is allowed here, to demand that something does not happen. at_least starts at 1,
    // because at least zero would hold whatever the run did.
    if (auto count = reader.integer("count", 0, 0xFFFFFFFFLL))
        expected.count.exactly = static_cast<std::uint64_t>(*count);
    if (auto at_least = reader.integer("at_least", 1, 0xFFFFFFFFLL))
        expected.count.at_least = static_cast<std::uint64_t>(*at_least);
    if (expected.count.exactly && expected.count.at_least)
        reader.fail_at(table.source(), "[[expect]] takes count or at_least, not both");
    Expectation expectation;
    // Written before the move below, which takes the pattern's contents away.
    expectation.summary = pattern_summary(expected.pattern) + window_text(expected.window) +
                          count_text(expected.count);
    expectation.what = std::move(expected);
    return expectation;
}

Expectation read_order(Reader& reader, const toml::table& table, const std::string& source) {
    OrderExpectation expected;
    // Not null: this reader is chosen only when the table contains "in_order".
    const toml::node* node = reader.any("in_order");
    const toml::array* steps = node->as_array();
    // An order needs two entries to say anything; a single one is what a plain entry expectation
    // is for.
    if (!steps || steps->size() < 2)
        reader.fail_at(node->source(), "\"in_order\" must be a list of at least two entries, "
                                       "each written { call = \"...\", ... }");
    std::string summary = "in order:";
    for (const toml::node& step : *steps) {
        if (!step.is_table())
            reader.fail_at(step.source(), "each entry of \"in_order\" must be a table, "
                                          "written { call = \"...\", ... }");
        // Each step gets its own Reader, so that its unknown keys are found too. The steps take no
        // times of their own: a from_ms inside one is not asked for and so is rejected.
        Reader step_reader(*step.as_table(), "an entry of \"in_order\"", source);
        expected.steps.push_back(
            read_pattern(step_reader, *step.as_table(), "an entry of \"in_order\""));
        step_reader.reject_unknown_keys();
        summary +=
            (expected.steps.size() == 1 ? " " : ", then ") + pattern_summary(expected.steps.back());
    }
    // Read from the outer table: one window applies to all the steps.
    expected.window = read_window(reader, table);
    Expectation expectation;
    expectation.summary = summary + window_text(expected.window);
    expectation.what = std::move(expected);
    return expectation;
}

// The whole form is checked first, because stoul alone would take signs and leading spaces and
// stop quietly at a wrong digit. After the check it cannot fail: "#FF8000" gives 0xFF8000.
std::uint32_t read_colour(Reader& reader, const toml::table& table) {
    std::string text = reader.required_string("colour");
    bool valid = text.size() == 7 && text[0] == '#' &&
                 text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!valid)
        reader.fail_at(table.get("colour")->source(),
                       "\"colour\" must be written \"#RRGGBB\", not \"" + text + "\"");
    return static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

std::string colour_text(std::uint32_t colour) {
    // Room for "#", six digits and the terminator, which is enough because read_colour() yields no
    // more than 0xFFFFFF.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour));
    return text;
}

// [x, y] on the screen, or [x, y, width, height] inside it.
std::vector<int> read_screen_numbers(Reader& reader, const std::string& key, std::size_t size) {
    const toml::node* node = reader.any(key);
    const toml::array* array = node->as_array();
    const device::Rect& screen = device::WindowSystem::kScreen;
    std::vector<int> numbers;
    // A wrong item ends the loop and leaves the list short. The list's length then stands for all
    // these errors, and one message covers them below.
    if (array && array->size() == size) {
        for (const toml::node& item : *array) {
            if (!item.is_integer() || item.as_integer()->get() < 0 ||
                item.as_integer()->get() > screen.height)
                break;
            numbers.push_back(static_cast<int>(item.as_integer()->get()));
        }
    }
    // The length is tested first, as the rest indexes the list. A point must be less than the
    // width and height, but a region's far edge may equal them: x = 0 with the full screen width
    // is inside. An empty region is refused.
    bool inside =
        numbers.size() == size &&
        (size == 2 ? numbers[0] < screen.width && numbers[1] < screen.height
                   : numbers[2] > 0 && numbers[3] > 0 && numbers[0] + numbers[2] <= screen.width &&
                         numbers[1] + numbers[3] <= screen.height);
    if (!inside)
        reader.fail_at(node->source(),
                       "\"" + key + "\" must be " +
                           (size == 2 ? "[x, y], a point" : "[x, y, width, height], a region") +
                           " of the " + std::to_string(screen.width) + " x " +
                           std::to_string(screen.height) + " screen");
    return numbers;
}

// Optional facts are written only where the scenario gave them, so the summary shows exactly what
// will be checked.
std::string state_summary(const StateFacts& facts) {
    struct Describe {
        std::string operator()(const ProcessFacts& facts) const {
            std::string text = "process " + device::to_utf8(facts.path);
            if (facts.running)
                text += *facts.running ? " running" : " not running";
            if (facts.instances)
                text += ", " + std::to_string(*facts.instances) + " running";
            if (facts.exit_code)
                text += ", ended with exit code " + std::to_string(*facts.exit_code);
            return text;
        }
        std::string operator()(const FrontFacts& facts) const {
            return "in front: " + device::to_utf8(facts.window_class);
        }
        std::string operator()(const WindowFacts& facts) const {
            std::string text = facts.window_class ? "window " + device::to_utf8(*facts.window_class)
                                                  : "control " + std::to_string(*facts.control_id);
            if (facts.enabled)
                text += *facts.enabled ? " enabled" : " disabled";
            // The comma is needed only after an earlier word: both facts give " enabled, shown",
            // visible alone gives " shown". The event's data below follows the same pattern.
            if (facts.visible)
                text +=
                    std::string(facts.enabled ? "," : "") + (*facts.visible ? " shown" : " hidden");
            return text;
        }
        std::string operator()(const ScreenFacts& facts) const {
            return facts.on ? "screen on" : "screen off";
        }
        std::string operator()(const EventFacts& facts) const {
            std::string text = "event \"" + device::to_utf8(facts.name) + "\"";
            if (facts.set)
                text += *facts.set ? " set" : " not set";
            if (facts.data)
                text += std::string(facts.set ? "," : "") + " data " + std::to_string(*facts.data);
            return text;
        }
        std::string operator()(const PixelFacts& facts) const {
            return "pixel " + std::to_string(facts.point.x) + ", " + std::to_string(facts.point.y) +
                   " " + colour_text(facts.colour);
        }
        std::string operator()(const RegionFacts& facts) const {
            // The "0x" and eight digits take 10 characters and a terminator. The leading zeros are
            // kept, so the text has the form that "checksum" accepts in a scenario.
            char checksum[16];
            std::snprintf(checksum, sizeof checksum, "0x%08X",
                          static_cast<unsigned>(facts.checksum));
            return "region " + std::to_string(facts.rect.x) + ", " + std::to_string(facts.rect.y) +
                   ", " + std::to_string(facts.rect.width) + " x " +
                   std::to_string(facts.rect.height) + " checksum " + checksum;
        }
    };
    return std::visit(Describe{}, facts);
}

// The key has been found in the table by read_expectation(), so required values are there or of
// the wrong type. Each branch returns by itself, and the region at the end has no test of its own.
StateFacts read_facts(Reader& reader, const toml::table& table, const std::string& key) {
    // Refuses a table that names its subject but no fact about it. For a process such an
    // expectation would hold in any run, even one where the process never started.
    auto needs_one = [&](std::initializer_list<bool> present, const std::string& keys) {
        for (bool one : present)
            if (one)
                return;
        reader.fail_at(table.source(), "[[expect]] with " + key + " needs " + keys);
    };
    if (key == "process") {
        ProcessFacts facts;
        std::string path = reader.required_string("process");
        // Tests for emptiness first, since front() needs at least one character.
        if (path.empty() || path.front() != '\\')
            reader.fail_at(table.get("process")->source(),
                           "\"process\" must be a device path starting with a backslash");
        facts.path = device::to_utf16(path);
        facts.running = reader.boolean("running");
        if (auto instances = reader.integer("instances", 0, 64))
            facts.instances = static_cast<std::uint32_t>(*instances);
        if (auto code = reader.integer("exit_code", 0, 0xFFFFFFFFLL))
            facts.exit_code = static_cast<std::uint32_t>(*code);
        needs_one(
            {facts.running.has_value(), facts.instances.has_value(), facts.exit_code.has_value()},
            "running, instances or exit_code");
        return facts;
    }
    if (key == "front")
        return FrontFacts{device::to_utf16(reader.required_string("front"))};
    // One branch for both, as they share their facts. It leaves exactly one of window_class and
    // control_id set, which the checker and the summary count on when they read control_id without
    // testing it.
    if (key == "window" || key == "control") {
        WindowFacts facts;
        if (auto name = reader.string("window"))
            facts.window_class = device::to_utf16(*name);
        if (auto id = reader.integer("control", 0, 0xFFFF))
            facts.control_id = static_cast<std::uint32_t>(*id);
        if (facts.window_class && facts.control_id)
            reader.fail_at(table.source(), "[[expect]] takes window or control, not both");
        facts.enabled = reader.boolean("enabled");
        facts.visible = reader.boolean("visible");
        needs_one({facts.enabled.has_value(), facts.visible.has_value()}, "enabled or visible");
        return facts;
    }
    if (key == "screen")
        return ScreenFacts{reader.choice("screen", {"on", "off"}) == "on"};
    if (key == "event") {
        EventFacts facts;
        facts.name = device::to_utf16(reader.required_string("event"));
        facts.set = reader.boolean("set");
        if (auto data = reader.integer("data", 0, 0xFFFFFFFFLL))
            facts.data = static_cast<std::uint32_t>(*data);
        // Both given must both hold; with data alone, it does not matter whether the event is set.
        needs_one({facts.set.has_value(), facts.data.has_value()}, "set or data");
        return facts;
    }
    if (key == "pixel") {
        std::vector<int> point = read_screen_numbers(reader, "pixel", 2);
        return PixelFacts{{point[0], point[1]}, read_colour(reader, table)};
    }
    std::vector<int> region = read_screen_numbers(reader, "region", 4);
    // The checksum is a placeholder until it has been read and checked below.
    RegionFacts facts{{region[0], region[1], region[2], region[3]}, 0};
    // Accepts a TOML integer, which may itself be written in hex, or a text of exactly "0x" and
    // eight digits. A text in another form leaves checksum empty, so it ends in the same error as
    // an absent key.
    const toml::node* node = reader.any("checksum");
    std::optional<std::int64_t> checksum;
    if (node && node->is_integer())
        checksum = node->as_integer()->get();
    else if (node && node->is_string()) {
        const std::string& text = node->as_string()->get();
        if (text.size() == 10 && text.starts_with("0x") &&
            text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos)
            checksum = std::stoll(text.substr(2), nullptr, 16);
    }
    // The range matters for the integer form, which can be negative or too large; eight hex digits
    // cannot be. The error points at the value if there is one and otherwise at the table.
    if (!checksum || *checksum < 0 || *checksum > 0xFFFFFFFFLL)
        reader.fail_at(
            node ? node->source() : table.source(),
            "[[expect]] with region needs \"checksum\", written \"0x\" and 8 hex digits");
    facts.checksum = static_cast<std::uint32_t>(*checksum);
    return facts;
}

Expectation read_state(Reader& reader, const toml::table& table, const std::string& key) {
    StateExpectation expected;
    auto at = reader.duration("at_ms");
    // A state is a snapshot, so a range of times has no meaning for it. The range keys are asked
    // for here to give this message rather than that of an unknown key.
    if (!at || reader.has("from_ms") || reader.has("to_ms"))
        reader.fail_at(table.source(), "[[expect]] with " + key +
                                           " is read at one time: it needs at_ms, and no "
                                           "from_ms or to_ms");
    expected.at = *at;
    expected.facts = read_facts(reader, table, key);
    Expectation expectation;
    // Must come before the move, which empties the facts.
    expectation.summary = state_summary(expected.facts) + " at " + time_text(expected.at);
    expectation.what = std::move(expected);
    return expectation;
}

Expectation read_end(Reader& reader, const toml::table& table) {
    EndExpectation expected;
    expected.exits = reader.choice("supervisor", {"exited", "running"}) == "exited";
    // Spans both the signed and the unsigned reading of 32 bits, so the same code may be written
    // as -1 or as 4294967295; the checker compares them as equal.
    expected.exit_code = reader.integer("exit_code", std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::uint32_t>::max());
    expected.window = read_window(reader, table);
    // These describe an exit. The checker ignores them for a supervisor expected to be running, so
    // accepting them would drop a condition silently.
    if (!expected.exits && (expected.exit_code || expected.window.from || expected.window.to))
        reader.fail_at(table.source(), "a supervisor still \"running\" at the time limit has no "
                                       "exit_code or time");
    Expectation expectation;
    expectation.summary =
        expected.exits ? "the supervisor exits" : "the supervisor still running at the time limit";
    if (expected.exit_code)
        expectation.summary += " with code " + std::to_string(*expected.exit_code);
    expectation.summary += window_text(expected.window);
    expectation.what = std::move(expected);
    return expectation;
}

Expectation read_expectation(const toml::table& table, const std::string& source) {
    Reader reader(table, "[[expect]]", source);
    std::vector<std::string> forms;
    // Forms are collected by presence alone, before values are read, so that a table with two of
    // them is reported as that and not as a wrong value in one.
    for (const auto& [key, kind] : kEntryKinds)
        if (table.contains(key))
            forms.push_back(key);
    for (const char* key : {"in_order", "supervisor"})
        if (table.contains(key))
            forms.push_back(key);
    std::string state_key;
    for (const char* key : kStateKeys) {
        if (table.contains(key)) {
            // Keeps the first state key found. It stays empty for the other forms, which is how
            // the choice below tells a state from an entry.
            state_key = state_key.empty() ? key : state_key;
            forms.push_back(key);
        }
    }
    if (forms.empty()) {
        // A misspelt form is named as the unknown key it is, rather than as a form missing.
        std::vector<std::string_view> known{"in_order", "supervisor"};
        for (const auto& [key, kind] : kEntryKinds)
            known.push_back(key);
        known.insert(known.end(), kStateKeys.begin(), kStateKeys.end());
        // Only a key close to a known form is rejected here. A table with nothing similar goes on
        // to the message below, which lists what can be expected.
        for (const auto& [key, value] : table) {
            NearestName nearest(key.str());
            nearest.offer_all(known);
            if (nearest.best())
                reader.reject_key(key, known);
        }
    }
    // With three or more forms the first two are named, which is enough to find the table. Past
    // this point forms[0] exists and is the only one.
    if (forms.size() != 1)
        reader.fail_at(table.source(),
                       forms.empty()
                           ? "[[expect]] needs what to expect: call, message, output, world, "
                             "in_order, supervisor, or a fact (process, front, window, control, "
                             "screen, event, pixel, region)"
                           : "[[expect]] expects one thing; it has both " + forms[0] + " and " +
                                 forms[1]);
    Expectation expectation;
    if (forms[0] == "in_order")
        expectation = read_order(reader, table, source);
    else if (forms[0] == "supervisor")
        expectation = read_end(reader, table);
    else if (!state_key.empty())
        expectation = read_state(reader, table, state_key);
    else
        expectation = read_entries(reader, table);
    // Has to follow the chosen reader, because what is known depends on the form: "at_least"
    // belongs to an entry, but beside "process" no reader asks for it and it is rejected.
    reader.reject_unknown_keys();
    // The table's own line, which the checker copies into a failure so that it can be found in the
    // scenario.
    expectation.line = static_cast<int>(table.source().begin.line);
    return expectation;
}

} // namespace

// Keeps the order of the scenario, which the checker uses as its index and in which it lists the
// failures. kMostExpectations limits how many are taken.
std::vector<Expectation> read_expectations(Reader& scenario, const std::string& source) {
    std::vector<Expectation> expectations;
    for (const toml::table* table : scenario.tables("expect", kMostExpectations, "expect"))
        expectations.push_back(read_expectation(*table, source));
    return expectations;
}

} // namespace emulator
