/*
 * Turns a scenario's text and a session's input into a new scenario text. The text is parsed into
 * a TOML table, Add appends one entry to it for each input according to its type, and the table is
 * printed again. Comments in the scenario's text are lost on the way, since the parser does not
 * keep them.
 */
#include "InputRecording.h"

#include "device/Text.h"

#include <toml++/toml.h>

#include <sstream>

namespace emulator {

namespace {

// A value of another type under the key is replaced, so the result is an array to append to;
// entries of an array already there stay in front.
toml::array& array_in(toml::table& table, std::string_view key) {
    if (!table.contains(key) || !table.get(key)->is_array())
        table.insert_or_assign(key, toml::array{});
    return *table.get(key)->as_array();
}

toml::table& table_in(toml::table& table, std::string_view key) {
    if (!table.contains(key) || !table.get(key)->is_table())
        table.insert_or_assign(key, toml::table{});
    return *table.get(key)->as_table();
}

// TOML integers are signed 64-bit, so times are brought to that type before they go in.
std::int64_t time_value(device::TimeMs time) {
    return static_cast<std::int64_t>(time);
}

struct Add {
    toml::table& root;

    void operator()(const KeyPress& press) const {
        toml::table entry{{"at_ms", time_value(press.at)}};
        toml::value<std::int64_t> data(static_cast<std::int64_t>(press.data));
        // Only the notation changes: 16 is written as 0x10 and reads back as the same number.
        data.flags(toml::value_flags::format_as_hexadecimal);
        entry.insert("data", std::move(data));
        // A press without a hold is one the keypad had not finished with when the session ended.
        if (press.hold)
            entry.insert("hold_ms", time_value(*press.hold));
        else
            entry.insert("held", true);
        array_in(table_in(root, "keypad"), "press").push_back(std::move(entry));
    }
    void operator()(const KeyStroke& stroke) const {
        const NamedKey* key = find_device_key(stroke.virtual_key);
        toml::table entry{{"at_ms", time_value(stroke.at)},
                          {"key", key ? key->name : "escape"},
                          {"hold_ms", time_value(stroke.hold)}};
        if (stroke.shift)
            entry.insert("shift", true);
        array_in(root, "key").push_back(std::move(entry));
    }
    void operator()(const RecordedTap& tap) const {
        array_in(root, "tap")
            .push_back(toml::table{{"at_ms", time_value(tap.at)},
                                   {"x", tap.point.x},
                                   {"y", tap.point.y},
                                   {"hold_ms", time_value(tap.hold)}});
    }
};

} // namespace

std::optional<std::string> recorded_scenario(std::string_view scenario_text,
                                             const std::string& source,
                                             const std::vector<RecordedInput>& input,
                                             std::optional<device::TimeMs> ended_at,
                                             std::string* error) {
    toml::table root;
    try {
        root = toml::parse(scenario_text, source);
    } catch (const toml::parse_error& failure) {
        *error = source + ": cannot read the scenario back: " + std::string(failure.description());
        return std::nullopt;
    }
    for (const RecordedInput& entry : input)
        std::visit(Add{root}, entry);
    // Replaces the scenario's own limit, if it has one, so that the replay stops where the user
    // did.
    if (ended_at)
        root.insert_or_assign("time_limit_ms", time_value(*ended_at));
    std::ostringstream out;
    out << "# " << source << " with the input of a session at the device's window, recorded by\n"
        << "# trelvane-emu --record; it replays the same run in virtual time.\n"
        << toml::toml_formatter(root) << "\n";
    return out.str();
}

} // namespace emulator
