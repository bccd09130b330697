/*
 * Writes a WorldPlan as tab-separated text and reads it back. format_plan puts each directive out
 * through `line`, with ActFormatter choosing the directive for an act by its type. parse_plan
 * hands the text to read_tabbed_lines with read_line as the callback; read_line fills the one plan
 * being built, and its checks look at what earlier lines have put there, so the order of lines
 * matters. The small readers throw Bad for a field that does not fit, and when reading fails
 * parse_plan passes on the line and the message.
 */
#include "TabbedLines.h"
#include "WorldPlan.h"

#include <cstdio>
#include <limits>

namespace world {

namespace {

constexpr char kTab = '\t';

// Also takes the plan's 32-bit optionals, which convert to the 64-bit one; an unset value stays
// unset and becomes a dash.
std::string optional_number(const std::optional<std::uint64_t>& value) {
    return value ? std::to_string(*value) : "-";
}

std::string text_or_dash(const std::string& text) {
    return text.empty() ? "-" : text;
}

// Eight digits with leading zeros, the only width hex_word takes back: 0x1F is written 0x0000001F,
// ten characters and a terminator, which fit in 16.
std::string hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// Puts tabs between the fields and none after the last, so there is one tab fewer than fields.
// Fields go out as given: nothing here escapes a tab or a line break, so the caller's text must
// hold none.
void line(std::string& out, std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& field : fields) {
        if (!first)
            out += kTab;
        out += field;
        first = false;
    }
    out += '\n';
}

// The visitor for PlanAct::what, with one overload for each alternative, so a new kind of act does
// not compile until it gets one here. It holds the output by reference and is made anew for each
// act, with the time already written out.
struct ActFormatter {
    std::string at;
    std::string& out;

    void operator()(const PlanPress& press) const {
        line(out, {"press", at, hex8(press.data), optional_number(press.hold)});
    }
    void operator()(const PlanPulse& pulse) const { line(out, {"pulse", at, hex8(pulse.data)}); }
    void operator()(const PlanKeypadData& change) const {
        line(out, {"keypad_data", at, hex8(change.data)});
    }
    // The word after the hold tells read_act which target follows; the final branch takes TapText
    // as the one alternative left.
    void operator()(const PlanTap& tap) const {
        std::string hold = std::to_string(tap.hold);
        if (auto* point = std::get_if<TapPoint>(&tap.target))
            line(out,
                 {"tap", at, hold, "point", std::to_string(point->x), std::to_string(point->y)});
        else if (auto* control = std::get_if<TapControl>(&tap.target))
            line(out, {"tap", at, hold, "control", std::to_string(control->id)});
        else
            line(out, {"tap", at, hold, "text", std::get<TapText>(tap.target).text});
    }
    void operator()(const PlanKey& key) const {
        line(out, {"key", at, std::to_string(key.hold), std::to_string(key.virtual_key),
                   std::to_string(key.scan_code), key.shift ? "1" : "0", key.extended ? "1" : "0"});
    }
    void operator()(const PlanCaptionOk&) const { line(out, {"caption_ok", at}); }
    void operator()(const PlanSend& send) const {
        std::string message = std::to_string(send.message);
        std::string wparam = std::to_string(send.wparam);
        std::string lparam = std::to_string(send.lparam);
        if (auto* window = std::get_if<WindowByClass>(&send.target))
            line(out, {"send", at, "class", window->class_name, message, wparam, lparam});
        else
            line(out, {"send", at, "control", std::to_string(std::get<ControlById>(send.target).id),
                       message, wparam, lparam});
    }
    void operator()(const PlanActivate& activate) const {
        line(out, {"activate", at, activate.class_name});
    }
    void operator()(const PlanExit& exit) const {
        line(out, {"exit", at, exit.path, std::to_string(exit.exit_code), exit.crash ? "1" : "0"});
    }
    void operator()(const PlanCapture& capture) const { line(out, {"capture", at, capture.file}); }
};

using Bad = TabbedLineError;

// Has the same header word and version as format_plan's first line; change the two together.
constexpr TabbedFormat kFormat{"trelvane-world-plan", kPlanVersion, "a world plan", "plan version",
                               "the plan is empty"};

// Decimal digits only, no sign, no spaces, within `most`.
std::uint64_t number(const std::string& field, const char* name,
                     std::uint64_t most = std::numeric_limits<std::uint32_t>::max()) {
    // Twenty digits are enough for the largest 64-bit value, 18446744073709551615; leading zeros
    // count towards the twenty.
    if (field.empty() || field.size() > 20)
        throw Bad{std::string(name) + " must be a number, not '" + field + "'"};
    std::uint64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            throw Bad{std::string(name) + " must be a number, not '" + field + "'"};
        std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Asked before multiplying, so that the value cannot wrap. With `most` 255, a value of 25
        // takes a 5, since (255 - 5) / 10 = 25, but not a 6, since 249 / 10 = 24. `most` must be
        // at least 9, or `most - digit` itself could wrap.
        if (value > (most - digit) / 10)
            throw Bad{std::string(name) + " is too large: " + field};
        value = value * 10 + digit;
    }
    return value;
}

// An optional minus sign, then decimal digits.
std::int64_t signed_number(const std::string& field, const char* name) {
    bool negative = !field.empty() && field[0] == '-';
    // `negative` adds one to the limit, since int64 reaches one further below zero than above:
    // 9223372036854775808 is taken only with a minus sign. A lone '-' leaves an empty field, which
    // `number` refuses.
    std::uint64_t magnitude =
        number(negative ? field.substr(1) : field, name,
               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + negative);
    // The magnitude of the smallest int64 does not fit int64, so one is taken off before the cast
    // and again after negating: 5 gives -4 - 1 = -5. Zero is set apart because 0 - 1 would wrap.
    if (negative)
        return magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
    return static_cast<std::int64_t>(magnitude);
}

// The limit is half of int64's range, so that two times can be added without overflow there.
std::uint64_t time_value(const std::string& field, const char* name) {
    return number(field, name, std::numeric_limits<std::int64_t>::max() / 2);
}

std::optional<std::uint64_t> optional_time(const std::string& field, const char* name) {
    if (field == "-")
        return std::nullopt;
    return time_value(field, name);
}

bool flag(const std::string& field, const char* name) {
    if (field == "0")
        return false;
    if (field == "1")
        return true;
    throw Bad{std::string(name) + " must be 0 or 1, not '" + field + "'"};
}

std::uint32_t hex_word(const std::string& field) {
    // Exactly ten characters, the prefix and eight digits, so the shifts below cannot push a bit
    // out of the 32-bit value. The x and the digits may be of either case.
    if (field.size() != 10 || field[0] != '0' || (field[1] != 'x' && field[1] != 'X'))
        throw Bad{"data must be written 0xXXXXXXXX, not '" + field + "'"};
    std::uint32_t value = 0;
    for (std::size_t i = 2; i < field.size(); ++i) {
        char c = field[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
            throw Bad{"data must be written 0xXXXXXXXX, not '" + field + "'"};
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::string device_path(const std::string& field) {
    if (field.empty() || field[0] != '\\')
        throw Bad{"a device path must start with a backslash, not '" + field + "'"};
    return field;
}

std::optional<PlanRect> rect(const std::string& field) {
    if (field == "-")
        return std::nullopt;
    int edges[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        std::size_t comma = field.find(',', start);
        // The first three rounds must find a comma and the fourth must not, so '0,0,480' is
        // refused in the third round and '0,0,480,272,1' in the fourth.
        if ((i < 3) == (comma == std::string::npos))
            throw Bad{"a window's rect must be left,top,right,bottom, not '" + field + "'"};
        // In the fourth round `comma` is npos, and substr cuts the huge length down to the end of
        // the field. `number` takes no sign, so an edge is 0 or more.
        edges[i] = static_cast<int>(number(field.substr(start, comma - start), "a rect's edge",
                                           std::numeric_limits<std::int32_t>::max()));
        start = comma + 1;
    }
    return PlanRect{edges[0], edges[1], edges[2], edges[3]};
}

// `count` includes the directive's own word, while the message counts only what follows it. The
// readers index `f` on the strength of this check, so it has to come before they do.
void expect_fields(const std::vector<std::string>& fields, std::size_t count) {
    if (fields.size() != count)
        throw Bad{"'" + fields[0] + "' needs " + std::to_string(count - 1) + " fields, not " +
                  std::to_string(fields.size() - 1)};
}

PlanProgram read_program(const std::vector<std::string>& f, std::size_t expected_index) {
    expect_fields(f, 10);
    // The index must equal the number of programs read so far: 0 on the first line, 1 on the next.
    // A gap or a swap is refused, so an index and a place in the vector mean the same.
    if (number(f[1], "the program's index") != expected_index)
        throw Bad{"program " + f[1] + " stands where program " + std::to_string(expected_index) +
                  " should"};
    PlanProgram program;
    program.path = device_path(f[2]);
    program.exits_after = optional_time(f[3], "exits_after");
    program.exit_code = static_cast<std::uint32_t>(number(f[4], "exit_code"));
    program.crashes = flag(f[5], "crashes");
    // The class decides whether there is a window; when it is a dash the other three must be
    // dashes too, as format_plan writes them.
    if (f[6] != "-") {
        PlanWindow window;
        window.class_name = f[6];
        window.title = f[7] == "-" ? "" : f[7];
        window.after = time_value(f[8], "window after");
        window.rect = rect(f[9]);
        program.window = window;
    } else if (f[7] != "-" || f[8] != "-" || f[9] != "-") {
        throw Bad{"a program without a window class has no title, time or rect"};
    }
    return program;
}

PlanSend read_send(const std::vector<std::string>& f) {
    expect_fields(f, 7);
    PlanSend send;
    if (f[2] == "class") {
        if (f[3].empty())
            throw Bad{"a send to a window needs its class"};
        send.target = WindowByClass{f[3]};
    } else if (f[2] == "control") {
        send.target = ControlById{static_cast<std::uint32_t>(number(f[3], "the control's id"))};
    } else {
        throw Bad{"a send goes to a class or a control, not '" + f[2] + "'"};
    }
    send.message = static_cast<std::uint32_t>(number(f[4], "the message"));
    // The ranges follow PlanSend: wparam may use all 64 bits, and lparam may be negative.
    send.wparam = number(f[5], "wparam", std::numeric_limits<std::uint64_t>::max());
    send.lparam = signed_number(f[6], "lparam");
    return send;
}

// Reads an act against the plan as it stands so far: keypad acts ask for an earlier keypad line,
// an exit for an earlier program line. The final branch takes a kind not named above it as a
// capture, so read_line must let only act kinds through, and a new kind needs a branch here as
// well as a place there.
PlanAct read_act(const std::vector<std::string>& f, const WorldPlan& plan) {
    const std::string& kind = f[0];
    if (f.size() < 2)
        throw Bad{"'" + kind + "' needs a time"};
    PlanAct act;
    act.at = time_value(f[1], "the time");
    if (kind == "press") {
        expect_fields(f, 4);
        if (!plan.keypad)
            throw Bad{"a press needs a keypad line before it"};
        act.what = PlanPress{hex_word(f[2]), optional_time(f[3], "hold")};
    } else if (kind == "pulse" || kind == "keypad_data") {
        expect_fields(f, 3);
        if (!plan.keypad)
            throw Bad{"'" + kind + "' needs a keypad line before it"};
        if (kind == "pulse")
            act.what = PlanPulse{hex_word(f[2])};
        else
            act.what = PlanKeypadData{hex_word(f[2])};
    } else if (kind == "tap") {
        // f[2] and f[3] are read before the kind of target is known, so this much is checked
        // first; the exact count follows in each branch.
        if (f.size() < 4)
            throw Bad{"a tap needs a hold and a target"};
        PlanTap tap;
        tap.hold = time_value(f[2], "hold");
        if (f[3] == "point") {
            expect_fields(f, 6);
            tap.target = TapPoint{static_cast<int>(number(f[4], "x", 1 << 20)),
                                  static_cast<int>(number(f[5], "y", 1 << 20))};
        } else if (f[3] == "control") {
            expect_fields(f, 5);
            tap.target = TapControl{static_cast<std::uint32_t>(number(f[4], "the control's id"))};
        } else if (f[3] == "text") {
            expect_fields(f, 5);
            tap.target = TapText{f[4]};
        } else {
            throw Bad{"a tap's target is point, control or text, not '" + f[3] + "'"};
        }
        act.what = tap;
    } else if (kind == "key") {
        expect_fields(f, 7);
        act.what = PlanKey{time_value(f[2], "hold"),
                           static_cast<std::uint32_t>(number(f[3], "the virtual key", 255)),
                           static_cast<std::uint32_t>(number(f[4], "the scan code", 255)),
                           flag(f[5], "shift"), flag(f[6], "extended")};
    } else if (kind == "caption_ok") {
        expect_fields(f, 2);
        act.what = PlanCaptionOk{};
    } else if (kind == "send") {
        act.what = read_send(f);
    } else if (kind == "activate") {
        expect_fields(f, 3);
        if (f[2].empty())
            throw Bad{"an activation needs a window class"};
        act.what = PlanActivate{f[2]};
    } else if (kind == "exit") {
        expect_fields(f, 5);
        PlanExit exit{device_path(f[2]), static_cast<std::uint32_t>(number(f[3], "exit code")),
                      flag(f[4], "crash")};
        if (!find_program(plan, exit.path))
            throw Bad{"the exit of '" + exit.path + "', which has no program line before it"};
        act.what = exit;
    } else {
        expect_fields(f, 3);
        if (f[2].empty())
            throw Bad{"a capture needs a file name"};
        act.what = PlanCapture{f[2]};
    }
    return act;
}

std::optional<std::uint32_t> optional_word(const std::string& field, const char* name) {
    if (field == "-")
        return std::nullopt;
    return static_cast<std::uint32_t>(number(field, name));
}

// The one place that spells these names: format_plan writes them and program_fault compares
// against them, so writer and reader cannot differ.
const char* program_fault_name(ProgramFault fault) {
    switch (fault) {
    case ProgramFault::FailsToStart:
        return "fails_to_start";
    case ProgramFault::CannotBeOpened:
        return "cannot_be_opened";
    case ProgramFault::RefusesTermination:
        return "refuses_termination";
    }
    return "";
}

ProgramFault program_fault(const std::string& field) {
    // Only the values listed here are tried, so a new ProgramFault must be added to this list too,
    // or its written line cannot be read back.
    for (ProgramFault fault : {ProgramFault::FailsToStart, ProgramFault::CannotBeOpened,
                               ProgramFault::RefusesTermination})
        if (field == program_fault_name(fault))
            return fault;
    throw Bad{
        "a program's fault is fails_to_start, cannot_be_opened or refuses_termination, not '" +
        field + "'"};
}

void read_fault(const std::vector<std::string>& f, const WorldPlan& plan, PlanFaults& faults) {
    if (f.size() < 2)
        throw Bad{"'fault' needs what fails"};
    const std::string& what = f[1];
    if (what == "snapshot_fails" || what == "first_entry_fails" ||
        what == "dialog_template_missing") {
        // The conditional below yields a reference to one of the three flags, which is then set; a
        // repeated line changes nothing.
        expect_fields(f, 2);
        (what == "snapshot_fails"      ? faults.snapshot_fails
         : what == "first_entry_fails" ? faults.first_entry_fails
                                       : faults.dialog_template_missing) = true;
    } else if (what == "event") {
        expect_fields(f, 3);
        if (f[2].empty())
            throw Bad{"a failing event needs a name"};
        faults.events_that_fail.push_back(f[2]);
    } else if (what == "call") {
        expect_fields(f, 5);
        if (f[2].empty())
            throw Bad{"a failing call needs a name"};
        PlanCallFault call{f[2], optional_word(f[3], "the call's argument"),
                           optional_word(f[4], "the occurrence")};
        // An unset occurrence, written as a dash, compares unequal to 0 and passes.
        if (call.occurrence == 0u)
            throw Bad{"the occurrence counts from 1"};
        faults.calls.push_back(std::move(call));
    } else if (what == "program") {
        expect_fields(f, 4);
        PlanProgramFault fault{device_path(f[2]), program_fault(f[3])};
        if (!find_program(plan, fault.path))
            throw Bad{"a fault of '" + fault.path + "', which has no program line before it"};
        faults.programs.push_back(std::move(fault));
    } else {
        throw Bad{"a fault is snapshot_fails, first_entry_fails, dialog_template_missing, event, "
                  "call or program, not '" +
                  what + "'"};
    }
}

// Adds one line to the plan. A second time_limit or keypad line replaces the first, while
// programs, running entries, acts and the event, call and program faults are appended.
void read_line(const std::vector<std::string>& f, WorldPlan& plan) {
    const std::string& kind = f[0];
    if (kind == "time_limit") {
        expect_fields(f, 2);
        plan.time_limit = time_value(f[1], "time_limit");
    } else if (kind == "program") {
        PlanProgram program = read_program(f, plan.programs.size());
        // Paths that differ only in ASCII case count as the same program, so a path names at most
        // one program in a parsed plan.
        if (find_program(plan, program.path))
            throw Bad{"program '" + program.path + "' stands twice"};
        plan.programs.push_back(std::move(program));
    } else if (kind == "running") {
        expect_fields(f, 3);
        PlanRunning running{device_path(f[1]), static_cast<int>(number(f[2], "count", 64))};
        if (!find_program(plan, running.path))
            throw Bad{"running '" + running.path + "', which has no program line before it"};
        plan.running.push_back(running);
    } else if (kind == "keypad") {
        expect_fields(f, 3);
        if (f[1] != "manual" && f[1] != "auto")
            throw Bad{"the keypad's reset is manual or auto, not '" + f[1] + "'"};
        plan.keypad = PlanKeypad{f[1] == "manual", flag(f[2], "initially_set")};
    } else if (kind == "power_off_handler") {
        expect_fields(f, 1);
        plan.power_off_handler = true;
    } else if (kind == "press" || kind == "pulse" || kind == "keypad_data" || kind == "tap" ||
               kind == "key" || kind == "caption_ok" || kind == "send" || kind == "activate" ||
               kind == "exit" || kind == "capture") {
        plan.acts.push_back(read_act(f, plan));
    } else if (kind == "fault") {
        read_fault(f, plan, plan.faults);
    } else {
        throw Bad{"unknown directive '" + kind + "'"};
    }
}

// Bytes outside A to Z pass unchanged, those of longer UTF-8 characters too, so such characters
// match only when their bytes are equal.
char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// Programs are written before the running, exit and fault lines that name them, and the keypad
// before its acts, since the reader refuses the reverse. An unset keypad or power-off handler gets
// no line, which reads back as unset.
std::string format_plan(const WorldPlan& plan) {
    std::string out;
    line(out, {"trelvane-world-plan", std::to_string(kPlanVersion)});
    line(out, {"time_limit", std::to_string(plan.time_limit)});
    for (std::size_t i = 0; i < plan.programs.size(); ++i) {
        const PlanProgram& program = plan.programs[i];
        // Without a window all four stay dashes; with one, the title and the rect may still be
        // dashes. Both shapes are what read_program accepts.
        std::string window_class = "-", title = "-", after = "-", place = "-";
        if (program.window) {
            window_class = program.window->class_name;
            title = text_or_dash(program.window->title);
            after = std::to_string(program.window->after);
            if (const auto& r = program.window->rect)
                place = std::to_string(r->left) + "," + std::to_string(r->top) + "," +
                        std::to_string(r->right) + "," + std::to_string(r->bottom);
        }
        line(out, {"program", std::to_string(i), program.path, optional_number(program.exits_after),
                   std::to_string(program.exit_code), program.crashes ? "1" : "0", window_class,
                   title, after, place});
    }
    for (const PlanRunning& running : plan.running)
        line(out, {"running", running.path, std::to_string(running.count)});
    if (plan.keypad)
        line(out, {"keypad", plan.keypad->manual_reset ? "manual" : "auto",
                   plan.keypad->initially_set ? "1" : "0"});
    if (plan.power_off_handler)
        line(out, {"power_off_handler"});
    // Acts go out as they stand in the vector, not sorted by time, because that order decides
    // between acts at the same time.
    for (const PlanAct& act : plan.acts)
        std::visit(ActFormatter{std::to_string(act.at), out}, act.what);
    const PlanFaults& faults = plan.faults;
    if (faults.snapshot_fails)
        line(out, {"fault", "snapshot_fails"});
    if (faults.first_entry_fails)
        line(out, {"fault", "first_entry_fails"});
    if (faults.dialog_template_missing)
        line(out, {"fault", "dialog_template_missing"});
    for (const std::string& event : faults.events_that_fail)
        line(out, {"fault", "event", event});
    for (const PlanCallFault& call : faults.calls)
        line(out, {"fault", "call", call.call, optional_number(call.argument),
                   optional_number(call.occurrence)});
    for (const PlanProgramFault& program : faults.programs)
        line(out, {"fault", "program", program.path, program_fault_name(program.fault)});
    return out;
}

std::optional<WorldPlan> parse_plan(const std::string& text, PlanError* error) {
    WorldPlan plan;
    TabbedTextError bad;
    // The plan is filled line by line and given up as a whole when a line fails; `*error` is
    // written only then.
    if (!read_tabbed_lines(
            text, kFormat,
            [&plan](const std::vector<std::string>& fields) { read_line(fields, plan); }, &bad)) {
        *error = {bad.line, bad.what};
        return std::nullopt;
    }
    return plan;
}

std::optional<std::size_t> find_program(const WorldPlan& plan, const std::string& path) {
    for (std::size_t i = 0; i < plan.programs.size(); ++i) {
        const std::string& other = plan.programs[i].path;
        // The sizes must be equal before the loop below, which indexes both paths up to
        // path.size().
        if (other.size() != path.size())
            continue;
        bool same = true;
        for (std::size_t c = 0; c < path.size() && same; ++c)
            same = ascii_lower(other[c]) == ascii_lower(path[c]);
        if (same)
            return i;
    }
    return std::nullopt;
}

} // namespace world
