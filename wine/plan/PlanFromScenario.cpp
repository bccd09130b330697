/*
 * Translates a scenario into the plan that the world on Wine acts out, with text turned into UTF-8
 * on the way. plan_from_scenario works from top to bottom: programs first, then the keypad and the
 * acts, and the faults last, since they take the programs' paths from the plan. A helper that
 * meets text the plan cannot hold throws Refused, which carries the key and its place up to
 * plan_from_scenario; there it becomes the refusal and the caller gets nullopt. So a scenario
 * gives a whole plan or none.
 */
#include "PlanFromScenario.h"

#include "device/Text.h"

namespace world {

namespace {

// Thrown by the helpers below at any depth and caught in plan_from_scenario, which puts the
// scenario's source in front of the text.
struct Refused {
    std::string what; // "'key' (where)"
};

// Only the file name the scenario gives changes: the Wine world writes bitmaps.
std::string bitmap_name(const std::string& file) {
    const std::string png = ".png";
    // The size check keeps the subtraction from wrapping for a name shorter than the ending.
    // 'Shot.PNG' becomes 'Shot.bmp' and 'shot' becomes 'shot.bmp'.
    if (file.size() >= png.size()) {
        std::string ending = file.substr(file.size() - png.size());
        for (char& c : ending)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (ending == png)
            return file.substr(0, file.size() - png.size()) + ".bmp";
    }
    return file + ".bmp";
}

// A TAB or a line break would end the field or the line that the text stands in.
std::string field_text(std::u16string_view text, const std::string& key, const std::string& where) {
    std::string utf8 = device::to_utf8(text);
    // Searching bytes is enough: in UTF-8 the bytes of a longer sequence are 0x80 or above, so no
    // other character can match these three.
    if (utf8.find_first_of("\t\r\n") != std::string::npos)
        throw Refused{"a tab or a line break in '" + key + "' (" + where + ")"};
    return utf8;
}

// Text that comes as a std::string goes through UTF-16 and back, so both kinds end in the same
// check.
std::string field_text(const std::string& text, const std::string& key, const std::string& where) {
    return field_text(device::to_utf16(text), key, where);
}

std::string program_place(const device::Program& program) {
    return "program '" + device::to_utf8(program.path) + "'";
}

PlanProgram plan_program(const device::Program& program) {
    std::string where = program_place(program);
    PlanProgram planned;
    planned.path = field_text(program.path, "path", where);
    planned.exits_after = program.exits_after;
    planned.exit_code = program.exit_code;
    planned.crashes = program.crashes;
    // A program without a window leaves `planned.window` unset, which format_plan writes as four
    // dashes.
    if (program.window) {
        PlanWindow window;
        window.class_name = field_text(program.window->class_name, "class", where);
        window.title = field_text(program.window->title, "title", where);
        window.after = program.window->after_start;
        if (const auto& r = program.window->rect)
            window.rect = PlanRect{r->x, r->y, r->right(), r->bottom()};
        planned.window = window;
    }
    return planned;
}

// The scenario's faults, which the supervisor's platform layer on Windows reads from the plan.
PlanFaults plan_faults(const device::Faults& faults, const std::vector<PlanProgram>& programs,
                       const std::vector<device::Program>& installed) {
    PlanFaults planned;
    // `programs` and `installed` run in parallel, so `programs[i]` must have been planned from
    // `installed[i]`. A program with two faults gets two entries.
    for (std::size_t i = 0; i < installed.size(); ++i) {
        const device::Program& program = installed[i];
        const std::string& path = programs[i].path;
        if (program.fails_to_start)
            planned.programs.push_back({path, ProgramFault::FailsToStart});
        if (program.cannot_be_opened)
            planned.programs.push_back({path, ProgramFault::CannotBeOpened});
        if (program.refuses_termination)
            planned.programs.push_back({path, ProgramFault::RefusesTermination});
    }
    planned.snapshot_fails = faults.snapshot_fails;
    planned.first_entry_fails = faults.first_entry_fails;
    planned.dialog_template_missing = faults.dialog_template_missing;
    for (const std::u16string& event : faults.events_that_fail)
        planned.events_that_fail.push_back(field_text(event, "event", "[faults]"));
    for (const device::CallFault& call : faults.calls) {
        PlanCallFault fault{call.call, std::nullopt, call.occurrence};
        if (call.argument)
            fault.argument = static_cast<std::uint32_t>(*call.argument);
        planned.calls.push_back(std::move(fault));
    }
    return planned;
}

std::string at_ms(device::TimeMs at) {
    return "at " + std::to_string(at) + " ms";
}

// In the order the emulator's world schedules them, so that acts at the same time come in
// the same order on both sides.
void plan_acts(const emulator::Scenario& scenario, WorldPlan& plan) {
    // Without a driver the plan has no keypad, and parse_plan refuses press, pulse and keypad_data
    // lines with no keypad line before them, so these acts are left out.
    if (scenario.keypad.driver_present) {
        for (const emulator::KeyPress& press : scenario.keypad.presses) {
            if (press.pulse)
                plan.acts.push_back({press.at, PlanPulse{press.data}});
            else
                plan.acts.push_back({press.at, PlanPress{press.data, press.hold}});
        }
        for (const emulator::KeypadDataChange& change : scenario.keypad.data_changes)
            plan.acts.push_back({change.at, PlanKeypadData{change.data}});
    }
    // The groups are appended one after another and not sorted by time: with a tap and a key both
    // at 500, the tap stands first and is acted out first.
    for (const emulator::Tap& tap : scenario.taps) {
        PlanTap planned{tap.hold, TapPoint{}};
        // The first target that is set wins, point before control id; a tap with neither is taken
        // to name its target by text.
        if (tap.point)
            planned.target = TapPoint{tap.point->x, tap.point->y};
        else if (tap.control_id)
            planned.target = TapControl{*tap.control_id};
        else
            planned.target = TapText{
                field_text(*tap.control_text, "text", "tap at " + std::to_string(tap.at) + " ms")};
        plan.acts.push_back({tap.at, planned});
    }
    for (const emulator::KeyStroke& key : scenario.keys)
        plan.acts.push_back(
            {key.at, PlanKey{key.hold, key.virtual_key, key.scan_code, key.shift, key.extended}});
    for (const emulator::CaptionOkPress& press : scenario.caption_ok_presses)
        plan.acts.push_back({press.at, PlanCaptionOk{}});
    for (const emulator::SentMessage& sent : scenario.sends) {
        // ControlById{} only fills the place until the branch below sets the real target; a window
        // class goes before a control id.
        PlanSend planned{ControlById{}, sent.message, sent.wparam, sent.lparam};
        if (sent.target.window_class)
            planned.target = WindowByClass{
                field_text(*sent.target.window_class, "class", "[[send]] " + at_ms(sent.at))};
        else
            planned.target = ControlById{*sent.target.control_id};
        plan.acts.push_back({sent.at, planned});
    }
    for (const emulator::Activation& activation : scenario.activations)
        plan.acts.push_back(
            {activation.at, PlanActivate{field_text(activation.window_class, "class",
                                                    "[[activate]] " + at_ms(activation.at))}});
    for (const emulator::Screenshot& shot : scenario.screenshots)
        plan.acts.push_back(
            {shot.at, PlanCapture{field_text(bitmap_name(shot.file), "file",
                                             "screenshot at " + std::to_string(shot.at) + " ms")}});
    for (const emulator::ProgramExit& exit : scenario.exits)
        plan.acts.push_back(
            {exit.at, PlanExit{field_text(exit.path, "path", "exit"), exit.exit_code, exit.crash}});
}

} // namespace

std::optional<WorldPlan> plan_from_scenario(const emulator::Scenario& scenario,
                                            std::string* refusal) {
    // The try covers the whole build, so a refusal in the last step still discards the plan;
    // `*refusal` is written only on that path.
    try {
        // Wine draws with the fonts of its prefix.
        if (scenario.font)
            throw Refused{"'font' (the scenario's font file)"};
        WorldPlan plan;
        plan.time_limit = scenario.time_limit;
        // Planned in the scenario's order, which gives the indexes in the plan text and lets
        // plan_faults pair the two lists by position.
        for (const device::Program& program : scenario.programs)
            plan.programs.push_back(plan_program(program));
        for (const emulator::BootProcesses& boot : scenario.running)
            plan.running.push_back({device::to_utf8(boot.path), boot.count});
        // Set under the same condition that plan_acts uses for the keypad's acts, so the plan has
        // both or neither.
        if (scenario.keypad.driver_present)
            plan.keypad = PlanKeypad{scenario.keypad.reset_mode == device::ResetMode::Manual,
                                     scenario.keypad.initially_set};
        plan.power_off_handler = scenario.power_off_handler;
        plan_acts(scenario, plan);
        plan.faults = plan_faults(scenario.faults, plan.programs, scenario.programs);
        return plan;
    } catch (const Refused& refused) {
        *refusal = scenario.source + ": the Wine world cannot have " + refused.what;
        return std::nullopt;
    }
}

} // namespace world
