#include "PlanFromScenario.h"

#include "device/Text.h"

namespace world {

namespace {

struct Refused {
    std::string what; // "'key' (where)"
};

// Only the file name the scenario gives changes: the Wine world writes bitmaps.
std::string bitmap_name(const std::string& file) {
    const std::string png = ".png";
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
    if (utf8.find_first_of("\t\r\n") != std::string::npos)
        throw Refused{"a tab or a line break in '" + key + "' (" + where + ")"};
    return utf8;
}

std::string field_text(const std::string& text, const std::string& key, const std::string& where) {
    return field_text(device::to_utf16(text), key, where);
}

std::string program_place(const device::Program& program) {
    return "program '" + device::to_utf8(program.path) + "'";
}

PlanProgram plan_program(const device::Program& program) {
    std::string where = program_place(program);
    if (program.cannot_be_opened)
        throw Refused{"'cannot_be_opened' (" + where + ")"};
    if (program.refuses_termination)
        throw Refused{"'refuses_termination' (" + where + ")"};
    if (program.fails_to_start)
        throw Refused{"'fails_to_start' (" + where + ")"};
    PlanProgram planned;
    planned.path = field_text(program.path, "path", where);
    planned.exits_after = program.exits_after;
    planned.exit_code = program.exit_code;
    planned.crashes = program.crashes;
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
PlanFaults plan_faults(const device::Faults& faults) {
    PlanFaults planned;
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

// The keypad's pulses and bare data changes, the cursor keys and the caption's OK button: the
// Wine world has none of them yet. (Changed resources go to the program's copy: see
// ResourceChangesFromScenario.h.)
void refuse_world_actions(const emulator::Scenario& scenario) {
    for (const emulator::KeyPress& press : scenario.keypad.presses) {
        if (press.pulse)
            throw Refused{"'pulse' ([[keypad.press]] " + at_ms(press.at) + ")"};
    }
    if (!scenario.keypad.data_changes.empty())
        throw Refused{"[[keypad.data]] (" + at_ms(scenario.keypad.data_changes.front().at) + ")"};
    for (const emulator::KeyStroke& key : scenario.keys) {
        if (key.extended)
            throw Refused{"a cursor key ([[key]] " + at_ms(key.at) + ")"};
    }
    if (!scenario.caption_ok_presses.empty())
        throw Refused{"[[caption_ok]] (" + at_ms(scenario.caption_ok_presses.front().at) + ")"};
}

// In the order the emulator's world schedules them, so that acts at the same time come in
// the same order on both sides.
void plan_acts(const emulator::Scenario& scenario, WorldPlan& plan) {
    if (scenario.keypad.driver_present)
        for (const emulator::KeyPress& press : scenario.keypad.presses)
            plan.acts.push_back({press.at, PlanPress{press.data, press.hold}});
    for (const emulator::Tap& tap : scenario.taps) {
        PlanTap planned{tap.hold, TapPoint{}};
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
        plan.acts.push_back({key.at, PlanKey{key.hold, key.virtual_key, key.scan_code, key.shift}});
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
    try {
        // Wine draws with the fonts of its prefix.
        if (scenario.font)
            throw Refused{"'font' (the scenario's font file)"};
        if (!scenario.sends.empty())
            throw Refused{"[[send]] (at " + std::to_string(scenario.sends.front().at) + " ms)"};
        if (!scenario.activations.empty())
            throw Refused{"[[activate]] (at " + std::to_string(scenario.activations.front().at) +
                          " ms)"};
        refuse_world_actions(scenario);
        WorldPlan plan;
        plan.time_limit = scenario.time_limit;
        for (const device::Program& program : scenario.programs)
            plan.programs.push_back(plan_program(program));
        for (const emulator::BootProcesses& boot : scenario.running)
            plan.running.push_back({device::to_utf8(boot.path), boot.count});
        if (scenario.keypad.driver_present)
            plan.keypad = PlanKeypad{scenario.keypad.reset_mode == device::ResetMode::Manual,
                                     scenario.keypad.initially_set};
        plan.power_off_handler = scenario.power_off_handler;
        plan_acts(scenario, plan);
        plan.faults = plan_faults(scenario.faults);
        return plan;
    } catch (const Refused& refused) {
        *refusal = scenario.source + ": the Wine world cannot have " + refused.what;
        return std::nullopt;
    }
}

} // namespace world
