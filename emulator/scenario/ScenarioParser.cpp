/*
 * Turns the TOML text of a scenario into a Scenario, or into one message that says where the text
 * is wrong. load_scenario_file reads the file and hands its text to parse_scenario, which parses
 * it and lets read_scenario walk the root table, with a read_ function for most kinds of table. A
 * failed check leaves through the reader's fail_at, which must not return, and parse_scenario
 * turns the ScenarioFailure it catches into the caller's error. Programs are read before the
 * entries that refer to them, and unknown keys are refused once the known ones have been read.
 */
#include "ScenarioParser.h"

#include "BitmapFile.h"
#include "DeviceKeys.h"
#include "ExpectationParser.h"
#include "InputFile.h"
#include "ScenarioReader.h"
#include "SecondsWarning.h"
#include "files/TomlErrorText.h"
#include "files/TomlInputGuard.h"

#include "device/ResourceFile.h"
#include "device/Text.h"
#include "device/WindowSystem.h"
#include "platform/host/SystemHost.h"
#include "trace/MessageNames.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace emulator {

namespace {

// front() is looked at only after empty() is ruled out. Only the leading backslash is checked, so
// "\Temp\a.exe" passes and "Temp\a.exe" is refused; whether a program is installed at the path is
// for the caller to check.
std::u16string device_path(Reader& reader, const std::string& key) {
    std::string path = reader.required_string(key);
    if (path.empty() || path.front() != '\\')
        reader.fail_at(reader.node().get(key)->source(),
                       "\"" + key + "\" must be a device path starting with a backslash, not \"" +
                           path + "\"");
    return device::to_utf16(path);
}

// Flags that are absent count as false and an absent exit code as 0, while exits_after stays
// unset, so "no exit time given" remains distinct from any time. reject_unknown_keys is given no
// names, so it has to come after the reads by which the reader learns which keys belong here.
device::Program read_program(const toml::table& table, const std::string& source) {
    Reader reader(table, "[[program]]", source);
    device::Program program;
    program.path = device_path(reader, "path");
    // Compared without regard to case, so another spelling of the same path is refused as well.
    if (device::equal_ignoring_case(program.path, platform::kSystemImagePath))
        reader.fail_at(table.get("path")->source(),
                       "\"path\" is the supervisor's own image, " +
                           device::to_utf8(platform::kSystemImagePath) +
                           "; no other program can be installed there");
    program.exits_after = reader.duration("exits_after_ms");
    // The reader holds the value to 0 through 0xFFFFFFFF, so the cast to 32 bits loses nothing.
    program.exit_code =
        static_cast<std::uint32_t>(reader.integer("exit_code", 0, 0xFFFFFFFF).value_or(0));
    program.refuses_termination = reader.boolean("refuses_termination").value_or(false);
    program.cannot_be_opened = reader.boolean("cannot_be_opened").value_or(false);
    program.fails_to_start = reader.boolean("fails_to_start").value_or(false);
    program.crashes = reader.boolean("crashes").value_or(false);
    if (program.crashes && !program.exits_after)
        reader.fail_at(table.source(),
                       "\"crashes\" needs \"exits_after_ms\", the time of the crash");
    // The window is optional, and program.window stays unset without it. The nested table has a
    // reader of its own, so it needs its own reject_unknown_keys; the one on the outer reader is a
    // separate call for the [[program]] keys.
    if (const toml::table* window_table = reader.table("window")) {
        Reader window(*window_table, "[program.window]", source);
        device::ProgramWindow request;
        request.class_name = device::to_utf16(window.required_string("class"));
        request.title = device::to_utf16(window.string("title").value_or(""));
        request.after_start = window.duration("after_ms").value_or(0);
        request.rect = window.rect("rect");
        window.reject_unknown_keys();
        program.window = request;
    }
    reader.reject_unknown_keys();
    return program;
}

// The driver changing the event's data word without touching the event.
KeypadDataChange read_keypad_data(const toml::table& table, const std::string& source) {
    Reader reader(table, "[[keypad.data]]", source);
    KeypadDataChange change;
    auto at = reader.duration("at_ms");
    if (!at)
        reader.fail_at(table.source(), "[[keypad.data]] needs at_ms");
    change.at = *at;
    // The test below asks whether the key is there, not whether it is nonzero: a data word of 0 is
    // valid.
    auto data = reader.integer("data", 0, 0xFFFFFFFF);
    if (!data)
        reader.fail_at(table.source(), "[[keypad.data]] needs data");
    change.data = static_cast<std::uint32_t>(*data);
    reader.reject_unknown_keys();
    return change;
}

// Reads the driver's settings, then the presses and the data changes in the order the file lists
// them. The check that ties them together comes last, because it needs both lists complete.
KeypadSetup read_keypad(const toml::table& table, const std::string& source) {
    Reader reader(table, "[keypad]", source);
    KeypadSetup keypad;
    keypad.driver_present = reader.boolean("driver").value_or(true);
    auto reset = reader.choice("reset", {"manual", "automatic"});
    // Without "reset" the optional is empty and compares unequal to "automatic", so the event is
    // manual-reset by default.
    keypad.reset_mode =
        reset == "automatic" ? device::ResetMode::Automatic : device::ResetMode::Manual;
    keypad.initially_set = reader.boolean("initially_set").value_or(false);
    for (const toml::table* press_table :
         reader.tables("press", ScenarioLimits::kEntriesOfAKind, "keypad.press")) {
        Reader press(*press_table, "[[keypad.press]]", source);
        KeyPress key;
        auto at = press.duration("at_ms");
        if (!at)
            press.fail_at(press_table->source(), "[[keypad.press]] needs at_ms");
        key.at = *at;
        auto data = press.integer("data", 0, 0xFFFFFFFF);
        if (!data)
            press.fail_at(press_table->source(), "[[keypad.press]] needs data");
        key.data = static_cast<std::uint32_t>(*data);
        auto hold = press.duration("hold_ms");
        key.pulse = press.boolean("pulse").value_or(false);
        bool held = press.boolean("held").value_or(false);
        // `hold` is tested for being present, but `pulse` and `held` for being true. So pulse =
        // false beside hold_ms = 250 is accepted, and pulse = true beside it is not.
        if (key.pulse && hold)
            press.fail_at(press_table->get("hold_ms")->source(),
                          "[[keypad.press]] cannot have both pulse and hold_ms: a pulse leaves "
                          "the event reset at once");
        if (key.pulse && held)
            press.fail_at(press_table->get("held")->source(),
                          "[[keypad.press]] cannot have both pulse and held: a pulse leaves "
                          "the event reset at once");
        if (held && hold)
            press.fail_at(press_table->get("held")->source(),
                          "[[keypad.press]] cannot have both held and hold_ms: a held key is "
                          "never let go");
        // The three ways a press can end: with no keys given, hold is 100; with hold_ms = 250 it
        // is 250; with held = true or pulse = true it stays unset, and key.pulse tells those two
        // apart. This keeps the rule in KeyPress that a pulse never has a hold.
        if (!key.pulse && !held)
            key.hold = hold.value_or(KeyPress::kDefaultHold);
        press.reject_unknown_keys();
        keypad.presses.push_back(key);
    }
    for (const toml::table* data_table :
         reader.tables("data", ScenarioLimits::kEntriesOfAKind, "keypad.data"))
        keypad.data_changes.push_back(read_keypad_data(*data_table, source));
    reader.reject_unknown_keys();
    // driver = false is allowed only for a keypad on which nothing happens: a single press, a data
    // change or initially_set = true is enough to refuse it. initially_set = false may stay.
    if (!keypad.driver_present &&
        (!keypad.presses.empty() || !keypad.data_changes.empty() || keypad.initially_set))
        reader.fail_at(table.source(),
                       "keys need the keypad driver; remove them or set driver = true");
    return keypad;
}

// Shared by the timed entries that cannot do without at_ms. `where` is the table's name as the
// message shows it, and `table` gives the position, since a missing key has none of its own.
device::TimeMs required_time(Reader& reader, const toml::table& table, const std::string& where) {
    auto at = reader.duration("at_ms");
    if (!at)
        reader.fail_at(table.source(), where + " needs at_ms");
    return *at;
}

// Reads the three ways to aim a tap independently and decides only afterwards whether they fit
// together, so the message can speak of the whole entry.
Tap read_tap(const toml::table& table, const std::string& source) {
    Reader reader(table, "[[tap]]", source);
    Tap tap;
    tap.at = required_time(reader, table, "[[tap]]");
    tap.hold = reader.duration("hold_ms").value_or(100);
    const device::Rect& screen = device::WindowSystem::kScreen;
    // The last column and row are one less than the size: on a 320 x 480 screen x goes up to 319
    // and y up to 479.
    auto x = reader.integer("x", 0, screen.width - 1);
    auto y = reader.integer("y", 0, screen.height - 1);
    if (auto id = reader.integer("control", 0, 0xFFFF))
        tap.control_id = static_cast<std::uint32_t>(*id);
    if (auto text = reader.string("text"))
        tap.control_text = device::to_utf16(*text);
    reader.reject_unknown_keys();
    // Unequal means that exactly one of the two was given. After this check x stands for both,
    // which is why y is dereferenced below without a test.
    if (x.has_value() != y.has_value())
        reader.fail_at(table.source(), "[[tap]] needs both x and y");
    if (x)
        tap.point = device::Point{static_cast<int>(*x), static_cast<int>(*y)};
    // Each has_value() adds 0 or 1. A tap with x, y and text gives 1 + 0 + 1 = 2 and is refused,
    // as is one with no aim, which gives 0.
    int ways = tap.point.has_value() + tap.control_id.has_value() + tap.control_text.has_value();
    if (ways != 1)
        reader.fail_at(table.source(),
                       "[[tap]] needs exactly one of x and y, control (an id) or text");
    return tap;
}

CaptionOkPress read_caption_ok(const toml::table& table, const std::string& source) {
    Reader reader(table, "[[caption_ok]]", source);
    CaptionOkPress press;
    press.at = required_time(reader, table, "[[caption_ok]]");
    reader.reject_unknown_keys();
    return press;
}

// A message by the name the platform's headers give it, or by its number.
std::uint32_t read_message(Reader& reader, const toml::table& table, const std::string& where) {
    // The node is fetched directly because its type decides how the key is read, and its position
    // is needed for the message if the name is not known.
    const toml::node* node = table.get("message");
    if (!node)
        reader.fail_at(table.source(), where + " needs message");
    if (node->is_integer()) {
        if (auto id = reader.integer("message", 0, 0xFFFF))
            return static_cast<std::uint32_t>(*id);
    }
    // Built once, the first time a message is given by name; numbers return before this point.
    // Going through the 65536 ids here spares each later lookup the same walk. emplace keeps an
    // entry that is already there, so if two ids shared a name, the lower one would win.
    static const std::map<std::string, std::uint32_t> by_name = [] {
        std::map<std::string, std::uint32_t> names;
        for (std::uint32_t id = 0; id <= 0xFFFF; ++id) {
            if (const char* known = trace::known_message_name(id))
                names.emplace(known, id);
        }
        return names;
    }();
    std::string name = reader.required_string("message");
    if (auto found = by_name.find(name); found != by_name.end())
        return found->second;
    // Reached only when the name has no exact match. The known names are offered one by one so
    // that the message can suggest a close one.
    NearestName nearest(name);
    for (const auto& [known, id] : by_name)
        nearest.offer(known);
    reader.fail_at(node->source(),
                   "\"message\" must be a message's name (WM_COMMAND, ...) or its number, not \"" +
                       name + "\"" + nearest.did_you_mean(false));
}

SentMessage read_send(const toml::table& table, const std::string& source) {
    Reader reader(table, "[[send]]", source);
    SentMessage sent;
    sent.at = required_time(reader, table, "[[send]]");
    if (auto name = reader.string("class"))
        sent.target.window_class = device::to_utf16(*name);
    if (auto id = reader.integer("control", 0, 0xFFFF))
        sent.target.control_id = static_cast<std::uint32_t>(*id);
    // Equal means both were given or neither was, and either way the target would not be a single
    // window.
    if (sent.target.window_class.has_value() == sent.target.control_id.has_value())
        reader.fail_at(table.source(), "[[send]] needs exactly one of class and control");
    sent.message = read_message(reader, table, "[[send]]");
    // Both parameters default to 0 and are held to 32 bits, although the fields that store them
    // have 64.
    sent.wparam = static_cast<std::uint64_t>(reader.integer("wparam", 0, 0xFFFFFFFFLL).value_or(0));
    sent.lparam = reader.integer("lparam", 0, 0xFFFFFFFFLL).value_or(0);
    reader.reject_unknown_keys();
    return sent;
}

Activation read_activation(const toml::table& table, const std::string& source) {
    Reader reader(table, "[[activate]]", source);
    Activation activation;
    activation.at = required_time(reader, table, "[[activate]]");
    activation.window_class = device::to_utf16(reader.required_string("class"));
    reader.reject_unknown_keys();
    return activation;
}

// The names the file may use come from kDeviceKeys, so a key added to that table is accepted here
// without a change to this function.
KeyStroke read_key(const toml::table& table, const std::string& source) {
    Reader reader(table, "[[key]]", source);
    KeyStroke key;
    key.at = required_time(reader, table, "[[key]]");
    key.hold = reader.duration("hold_ms").value_or(50);
    key.shift = reader.boolean("shift").value_or(false);
    std::set<std::string> names;
    for (const NamedKey& named : kDeviceKeys)
        names.insert(named.name);
    auto name = reader.choice("key", names);
    if (!name)
        reader.fail_at(table.source(), "[[key]] needs key");
    // Used without a null test: choice was given just the names in kDeviceKeys, so the name that
    // comes back has an entry there. The set and the lookup must go on using the same table.
    const NamedKey* named = find_device_key(*name);
    key.virtual_key = named->virtual_key;
    key.scan_code = named->scan_code;
    key.extended = named->extended;
    reader.reject_unknown_keys();
    return key;
}

// Checks only the form of the path. read_scenario, which has the list of programs, checks that the
// program is installed.
ProgramExit read_exit(const toml::table& table, const std::string& source) {
    Reader reader(table, "[[exit]]", source);
    ProgramExit exit;
    exit.at = required_time(reader, table, "[[exit]]");
    exit.path = device_path(reader, "path");
    exit.exit_code =
        static_cast<std::uint32_t>(reader.integer("exit_code", 0, 0xFFFFFFFF).value_or(0));
    exit.crash = reader.boolean("crash").value_or(false);
    reader.reject_unknown_keys();
    return exit;
}

// Writes into the caller's Faults instead of returning a new one. Switches that are absent are set
// to false.
void read_faults(const toml::table& table, const std::string& source, device::Faults& faults) {
    Reader reader(table, "[faults]", source);
    faults.snapshot_fails = reader.boolean("snapshot_fails").value_or(false);
    faults.first_entry_fails = reader.boolean("first_entry_fails").value_or(false);
    faults.dialog_template_missing = reader.boolean("dialog_template_missing").value_or(false);
    // These two switches have no field of their own: each adds the name of an event to
    // events_that_fail, and a switch that is false or absent adds nothing.
    if (reader.boolean("keypad_event_fails").value_or(false))
        faults.events_that_fail.insert(u"__QZ_KEYPAD_EVENT__");
    if (reader.boolean("power_off_event_fails").value_or(false))
        faults.events_that_fail.insert(u"__PowerOffRepEvent__");
    // The loop variable hides the parameter of the same name, so `table` means one [[faults.call]]
    // entry inside the loop, while `reader` still stands for the whole [faults] table.
    for (const toml::table* table :
         reader.tables("call", ScenarioLimits::kCallFaults, "faults.call")) {
        Reader fault_reader(*table, "[[faults.call]]", source);
        device::CallFault fault;
        fault.call = fault_reader.required_string("call");
        const auto& calls = device::Faults::kFaultableCalls;
        // The name must match an entry of kFaultableCalls exactly, so a misspelt call is reported
        // at load instead of being kept as a fault under an unknown name.
        if (std::find(std::begin(calls), std::end(calls), fault.call) == std::end(calls)) {
            std::string names;
            for (std::string_view call : calls)
                names += (names.empty() ? "" : ", ") + std::string(call);
            NearestName nearest(fault.call);
            nearest.offer_all(calls);
            fault_reader.fail_at(table->get("call")->source(),
                                 "\"call\" must be one of " + names + nearest.did_you_mean(false));
        }
        // An absent argument leaves the field unset. An absent occurrence leaves whatever
        // CallFault starts with, and one that is given counts from 1, so 0 is refused.
        fault.argument = fault_reader.integer("argument", 0, 0xFFFFFFFFLL);
        if (auto occurrence = fault_reader.integer("occurrence", 1, 0xFFFFFFFFLL))
            fault.occurrence = static_cast<std::uint32_t>(*occurrence);
        fault_reader.reject_unknown_keys();
        faults.calls.push_back(fault);
    }
    reader.reject_unknown_keys();
}

// "bitmap.141" or "icon.128" (the icon group that LoadIconW loads), as [resources] names them.
std::optional<device::ResourceKey> resource_key(std::string_view type, std::string_view id) {
    std::uint16_t type_ordinal = 0;
    if (type == "bitmap")
        type_ordinal = device::ResourceType::Bitmap;
    else if (type == "icon")
        type_ordinal = device::ResourceType::GroupIcon;
    else
        return std::nullopt;
    // One id has one spelling: "141" passes, while "0141" and "0" fail on the leading zero, and
    // "+141" fails on the digit test. With at most five digits, stoul gets 99999 at the largest
    // and can neither overflow nor throw.
    if (id.empty() || id.size() > 5 || id.front() == '0' ||
        !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    unsigned long number = std::stoul(std::string(id));
    // Five digits still allow 65536 to 99999, which would wrap in the 16-bit cast below: 65677
    // would become 141.
    if (number > 0xFFFF)
        return std::nullopt;
    return device::ResourceKey{type_ordinal, static_cast<std::uint16_t>(number)};
}

// Reads and decodes the pictures while the scenario loads, so a missing or unusable file is
// reported at its place in the scenario and not in the middle of a run.
void read_replaced_bitmaps(Reader& reader, const toml::node& node, const std::string& folder,
                           device::ResourceChanges& changes) {
    if (!node.is_table())
        reader.fail_at(node.source(), "\"bitmap\" must be a table of bitmap ids and .bmp files, "
                                      "as in bitmap.141 = \"wide.bmp\"");
    // TOML turns bitmap.141 = "wide.bmp" into a table "bitmap" with the key "141", so each id
    // arrives as text and goes through resource_key.
    for (const auto& [id, file_node] : *node.as_table()) {
        std::string name = "\"bitmap." + std::string(id.str()) + "\"";
        auto key = resource_key("bitmap", id.str());
        if (!key)
            reader.fail_at(id.source(), name + ": a bitmap id is a number from 1 to 65535");
        const toml::value<std::string>* file = file_node.as_string();
        // A NUL can be written in a TOML string but would end the path early when it is passed on
        // as a C string, so it is refused here. The type is tested first because `file` is null
        // for a value that is not a string.
        if (!file || file->get().empty() || file->get().find('\0') != std::string::npos)
            reader.fail_at(file_node.source(), name + " must name a .bmp file");
        // operator/ drops the folder when the right side is absolute, so absolute paths need no
        // case of their own. With an empty folder the name stays relative to the working
        // directory.
        std::filesystem::path path = std::filesystem::path(folder) / file->get();
        std::string problem;
        auto data = read_bitmap_file(path, &problem);
        if (!data)
            reader.fail_at(file_node.source(), name + ": " + path.string() + " " + problem);
        changes.replaced.push_back({*key, std::move(*data)});
    }
}

// Adds to `changes` in the order of the list. An element named twice is added twice.
void read_removed_resources(Reader& reader, const toml::node& node,
                            device::ResourceChanges& changes) {
    const toml::array* list = node.as_array();
    if (!list)
        reader.fail_at(node.source(), "\"remove\" must be a list of resources, each "
                                      "\"bitmap.ID\" or \"icon.ID\"");
    for (const toml::node& element : *list) {
        const toml::value<std::string>* name = element.as_string();
        // Stays empty for an element that is not a string, has no dot, or has a type or id that
        // resource_key refuses, so one message below covers them all.
        std::optional<device::ResourceKey> key;
        if (name) {
            std::string_view text = name->get();
            // Split at the first dot: "icon.128" gives "icon" and "128", while "icon.12.8" leaves
            // "12.8" as the id, which fails the digit test.
            std::size_t dot = text.find('.');
            if (dot != std::string_view::npos)
                key = resource_key(text.substr(0, dot), text.substr(dot + 1));
        }
        if (!key)
            reader.fail_at(element.source(),
                           "\"remove\" holds resources, each \"bitmap.ID\" or \"icon.ID\" "
                           "with an id from 1 to 65535");
        changes.removed.push_back(*key);
    }
}

// [resources]: the system's bitmaps replaced by .bmp files (beside the scenario file unless
// the path is absolute), and resources taken out.
device::ResourceChanges read_resources(const toml::table& table, const std::string& source) {
    Reader reader(table, "[resources]", source);
    // `source` must be the scenario file's path for this to find its folder. A source without a
    // folder part gives an empty one.
    const std::string folder = std::filesystem::path(source).parent_path().string();
    device::ResourceChanges changes;
    // Goes through the table's own keys instead of asking for them by name, so unknown ones are
    // refused in the last branch and no reject_unknown_keys follows.
    for (const auto& [key, value] : table) {
        if (key.str() == "bitmap")
            read_replaced_bitmaps(reader, value, folder, changes);
        else if (key.str() == "remove")
            read_removed_resources(reader, value, changes);
        else
            reader.reject_key(key, std::array{"bitmap", "remove"});
    }
    // Done after the whole table is read, so the result does not depend on whether "bitmap" or
    // "remove" comes first. get("remove") cannot be null here, because only that key fills
    // changes.removed. The message can say "bitmap" because replacements are made only with bitmap
    // keys.
    for (const device::ResourceReplacement& replaced : changes.replaced) {
        if (std::find(changes.removed.begin(), changes.removed.end(), replaced.key) !=
            changes.removed.end())
            reader.fail_at(table.get("remove")->source(), "bitmap " +
                                                              std::to_string(replaced.key.id) +
                                                              " is both replaced and removed");
    }
    return changes;
}

// Sees just the programs read so far, so it gives a final answer only after the [[program]] loop
// in read_scenario has ended.
bool is_installed(const Scenario& scenario, std::u16string_view path) {
    return std::any_of(
        scenario.programs.begin(), scenario.programs.end(),
        [&](const auto& program) { return device::equal_ignoring_case(program.path, path); });
}

// Fills the Scenario table by table. The readers get scenario.source, so each message names the
// same file, and what a table leaves out keeps the default from the struct or from its read_
// function.
Scenario read_scenario(const toml::table& root, std::string source) {
    Scenario scenario;
    scenario.source = source;
    Reader reader(root, "the scenario", scenario.source);
    scenario.description = reader.string("description").value_or("");
    // The longest limit is 365 days, 31536000000 ms. The LL makes the product 64 bits wide; it
    // would overflow a 32-bit int. Without the key the 60000 ms of the struct stand.
    if (auto limit = reader.integer("time_limit_ms", 1, 1000LL * 60 * 60 * 24 * 365))
        scenario.time_limit = static_cast<device::TimeMs>(*limit);
    scenario.font = reader.string("font");
    if (scenario.font && scenario.font->empty())
        reader.fail_at(root.get("font")->source(), "\"font\" must name a file");

    for (const toml::table* table :
         reader.tables("program", ScenarioLimits::kPrograms, "program")) {
        device::Program program = read_program(*table, scenario.source);
        // Paths that differ only in case count as the same program. Comparing with each earlier
        // one stays cheap because kPrograms holds the list to 256.
        for (const auto& other : scenario.programs) {
            if (device::equal_ignoring_case(other.path, program.path))
                reader.fail_at(table->source(), "program \"" + device::to_utf8(program.path) +
                                                    "\" is installed twice");
        }
        scenario.programs.push_back(std::move(program));
    }
    // Counts the processes of the [[running]] entries together. An entry alone may ask for up to
    // 64, but 40 and then 30 make 70, and the second entry is refused. The check follows each
    // addition, so the message points at the entry that went over and the sum stays small.
    int processes_at_boot = 0;
    for (const toml::table* table :
         reader.tables("running", ScenarioLimits::kPrograms, "running")) {
        Reader running(*table, "[[running]]", scenario.source);
        BootProcesses boot;
        boot.path = device_path(running, "path");
        boot.count = static_cast<int>(
            running.integer("count", 1, ScenarioLimits::kProcessesAtBoot).value_or(1));
        running.reject_unknown_keys();
        processes_at_boot += boot.count;
        if (processes_at_boot > ScenarioLimits::kProcessesAtBoot)
            running.fail_at(table->source(),
                            "at most " + std::to_string(ScenarioLimits::kProcessesAtBoot) +
                                " processes may run at boot; with this entry there are " +
                                std::to_string(processes_at_boot));
        // Possible here only because the programs have been read above; the order of the tables in
        // the file does not matter.
        if (!is_installed(scenario, boot.path))
            running.fail_at(table->source(),
                            "running program \"" + device::to_utf8(boot.path) +
                                "\" is not installed; add a [[program]] with that path");
        scenario.running.push_back(boot);
    }
    if (const toml::table* keypad = reader.table("keypad"))
        scenario.keypad = read_keypad(*keypad, scenario.source);
    // Without a [power_off] table the handler stays present, just as it does when the table has no
    // "handler".
    if (const toml::table* power_off = reader.table("power_off")) {
        Reader handler(*power_off, "[power_off]", scenario.source);
        scenario.power_off_handler = handler.boolean("handler").value_or(true);
        handler.reject_unknown_keys();
    }
    for (const toml::table* table : reader.tables("tap", ScenarioLimits::kEntriesOfAKind, "tap"))
        scenario.taps.push_back(read_tap(*table, scenario.source));
    for (const toml::table* table : reader.tables("key", ScenarioLimits::kEntriesOfAKind, "key"))
        scenario.keys.push_back(read_key(*table, scenario.source));
    for (const toml::table* table :
         reader.tables("caption_ok", ScenarioLimits::kEntriesOfAKind, "caption_ok"))
        scenario.caption_ok_presses.push_back(read_caption_ok(*table, scenario.source));
    for (const toml::table* table :
         reader.tables("exit", ScenarioLimits::kEntriesOfAKind, "exit")) {
        ProgramExit exit = read_exit(*table, scenario.source);
        // Reported through the root reader, since the entry's own reader ended with read_exit; the
        // position still comes from the entry's table.
        if (!is_installed(scenario, exit.path))
            reader.fail_at(table->source(), "[[exit]] of \"" + device::to_utf8(exit.path) +
                                                "\", which is not installed");
        scenario.exits.push_back(exit);
    }
    for (const toml::table* table : reader.tables("send", ScenarioLimits::kEntriesOfAKind, "send"))
        scenario.sends.push_back(read_send(*table, scenario.source));
    for (const toml::table* table :
         reader.tables("activate", ScenarioLimits::kEntriesOfAKind, "activate"))
        scenario.activations.push_back(read_activation(*table, scenario.source));
    for (const toml::table* table :
         reader.tables("screenshot", ScenarioLimits::kScreenshots, "screenshot")) {
        Reader shot(*table, "[[screenshot]]", scenario.source);
        Screenshot screenshot;
        screenshot.at = required_time(shot, *table, "[[screenshot]]");
        screenshot.file = shot.required_string("file");
        // required_string sees to it that the key is there, but an empty name still has to be
        // refused here.
        if (screenshot.file.empty())
            shot.fail_at(table->get("file")->source(), "\"file\" must name a file");
        shot.reject_unknown_keys();
        scenario.screenshots.push_back(screenshot);
    }
    if (const toml::table* faults = reader.table("faults"))
        read_faults(*faults, scenario.source, scenario.faults);
    if (const toml::table* resources = reader.table("resources"))
        scenario.resources = read_resources(*resources, scenario.source);
    // Reads [[expect]] through the root reader, so it must come before the reject_unknown_keys
    // below.
    scenario.expectations = read_expectations(reader, scenario.source);
    reader.reject_unknown_keys();
    // Comes last because it is given both the raw table and the finished scenario. What it finds
    // is kept in `warnings` and does not stop the load.
    scenario.warnings = seconds_warnings(root, scenario);
    return scenario;
}

} // namespace

std::optional<Scenario> parse_scenario(std::string_view text, std::string source_name,
                                       ScenarioError* error) {
    // Runs before the TOML library sees the text, so what the library would mishandle ends as an
    // ordinary message with line and column.
    if (auto fault = files::find_text_toml_mishandles(text)) {
        *error = {source_name + ':' + std::to_string(fault->line) + ':' +
                  std::to_string(fault->column) + ": " + fault->what};
        return std::nullopt;
    }
    try {
        toml::table root = toml::parse(text, source_name);
        // source_name is moved from only after the parse has succeeded, so the parse_error handler
        // below can still print it.
        return read_scenario(root, std::move(source_name));
    } catch (const toml::parse_error& parse_error) {
        std::ostringstream out;
        out << source_name << ':' << parse_error.source().begin.line << ':'
            << parse_error.source().begin.column << ": "
            << files::toml_error_text(parse_error.description());
        *error = {out.str()};
    } catch (const ScenarioFailure& failure) {
        *error = {failure.message};
    }
    return std::nullopt;
}

// On failure `error` is filled and `text_read` is left as it was. `text_read` may be null when the
// caller does not need the text, but `error` may not.
std::optional<Scenario> load_scenario_file(const std::string& path, ScenarioError* error,
                                           std::string* text_read) {
    std::string failure;
    std::optional<std::string> text =
        read_input_file(path, kMostScenarioBytes, "scenario file", &failure);
    if (!text) {
        *error = {failure};
        return std::nullopt;
    }
    // The path serves as the source name too, which is how read_resources finds the folder for
    // .bmp files with relative names.
    std::optional<Scenario> scenario = parse_scenario(*text, path, error);
    // The text is moved out only once parsing has finished with it.
    if (scenario && text_read)
        *text_read = std::move(*text);
    return scenario;
}

} // namespace emulator
