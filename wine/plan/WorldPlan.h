#pragma once

// The plan of a world of Win32 programs on Wine: what a scenario says, in a form that the
// conductor (World.exe) and the stand-in programs read without a TOML parser.
//
// UTF-8 text, one directive per line, fields separated by one TAB. Device paths stand as the
// scenario writes them (\SDMMC\AerivoData\Aerivo.exe); times are milliseconds since the
// supervisor started; "-" stands for an absent value. The first line is the header.
//
//   trelvane-world-plan  3
//   time_limit  <ms>
//   program     <index> <device path> <exits_after|-> <exit_code> <crashes 0|1>
//               <window class|-> <window title|-> <window after ms|-> <left,top,right,bottom|->
//   running     <device path> <count>
//   keypad      <manual|auto> <initially_set 0|1>       (absent: no keypad driver)
//   press       <at> <data as 0xXXXXXXXX> <hold|->
//   pulse       <at> <data as 0xXXXXXXXX>                (the keypad event pulsed)
//   keypad_data <at> <data as 0xXXXXXXXX>                (the data word alone changes)
//   power_off_handler                                   (absent: no power-off handler)
//   tap         <at> <hold> point <x> <y>  |  <at> <hold> control <id>  |  <at> <hold> text <text>
//   key         <at> <hold> <vk> <scan> <shift 0|1> <extended 0|1>
//   caption_ok  <at>
//   send        <at> class <class> <message> <wparam> <lparam>
//               | <at> control <id> <message> <wparam> <lparam>
//   activate    <at> <class>
//   exit        <at> <device path> <exit code> <crash 0|1>
//   capture     <at> <file name>
//   fault       snapshot_fails | first_entry_fails | dialog_template_missing
//               | event <name> | call <call> <argument|-> <occurrence|->
//               | program <device path> <fails_to_start | cannot_be_opened | refuses_termination>
//
// Program indexes count from 0 in the order the program lines stand; a program line stands
// before every line that names its path. The timed directives (press, pulse, keypad_data,
// tap, key, caption_ok, send, activate, exit, capture) are one schedule: the conductor acts
// them out in the order of their times, and those at the same time in the order they stand.
// No text field holds a TAB or a line break. The fault lines are read by the supervisor's own
// platform layer too: they make its calls fail as the scenario's faults make the device's
// fail.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace world {

inline constexpr int kPlanVersion = 3;

struct PlanRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PlanRect&) const = default;
};

struct PlanWindow {
    std::string class_name;
    std::string title; // empty when the scenario gives none
    std::uint64_t after = 0;
    std::optional<PlanRect> rect; // the whole screen when unset
    bool operator==(const PlanWindow&) const = default;
};

struct PlanProgram {
    std::string path;
    std::optional<std::uint64_t> exits_after;
    std::uint32_t exit_code = 0;
    bool crashes = false;
    std::optional<PlanWindow> window;
    bool operator==(const PlanProgram&) const = default;
};

struct PlanRunning {
    std::string path;
    int count = 1;
    bool operator==(const PlanRunning&) const = default;
};

struct PlanKeypad {
    bool manual_reset = true;
    bool initially_set = false;
    bool operator==(const PlanKeypad&) const = default;
};

struct PlanPress {
    std::uint32_t data = 0;
    std::optional<std::uint64_t> hold;
    bool operator==(const PlanPress&) const = default;
};

// The keypad event pulsed with this data: a wait on it that has begun returns, and the
// event is left reset.
struct PlanPulse {
    std::uint32_t data = 0;
    bool operator==(const PlanPulse&) const = default;
};

// The keypad driver changes the data word and leaves the event as it is.
struct PlanKeypadData {
    std::uint32_t data = 0;
    bool operator==(const PlanKeypadData&) const = default;
};

struct TapPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TapPoint&) const = default;
};
struct TapControl {
    std::uint32_t id = 0;
    bool operator==(const TapControl&) const = default;
};
struct TapText {
    std::string text;
    bool operator==(const TapText&) const = default;
};

struct PlanTap {
    std::uint64_t hold = 0;
    std::variant<TapPoint, TapControl, TapText> target;
    bool operator==(const PlanTap&) const = default;
};

struct PlanKey {
    std::uint64_t hold = 0;
    std::uint32_t virtual_key = 0;
    std::uint32_t scan_code = 0;
    bool shift = false;
    bool extended = false; // a key of the PC keyboard's cursor block
    bool operator==(const PlanKey&) const = default;
};

// The OK button in the caption of the window in front.
struct PlanCaptionOk {
    bool operator==(const PlanCaptionOk&) const = default;
};

// Which window another program acts on: a top-level window by class (the system's dialog is
// "Dialog"), or a control of the system's dialog by id.
struct WindowByClass {
    std::string class_name;
    bool operator==(const WindowByClass&) const = default;
};
struct ControlById {
    std::uint32_t id = 0;
    bool operator==(const ControlById&) const = default;
};

// Another program sends a message to a window.
struct PlanSend {
    std::variant<WindowByClass, ControlById> target;
    std::uint32_t message = 0;
    std::uint64_t wparam = 0;
    std::int64_t lparam = 0;
    bool operator==(const PlanSend&) const = default;
};

// Another program brings a top-level window to the front and activates it.
struct PlanActivate {
    std::string class_name;
    bool operator==(const PlanActivate&) const = default;
};

struct PlanExit {
    std::string path;
    std::uint32_t exit_code = 0;
    bool crash = false;
    bool operator==(const PlanExit&) const = default;
};

struct PlanCapture {
    std::string file;
    bool operator==(const PlanCapture&) const = default;
};

struct PlanAct {
    std::uint64_t at = 0;
    std::variant<PlanPress, PlanPulse, PlanKeypadData, PlanTap, PlanKey, PlanCaptionOk, PlanSend,
                 PlanActivate, PlanExit, PlanCapture>
        what;
    bool operator==(const PlanAct&) const = default;
};

// A call that fails: every call of that name, or those with one argument, and of those every
// one or only the nth (from 1).
struct PlanCallFault {
    std::string call;
    std::optional<std::uint32_t> argument;
    std::optional<std::uint32_t> occurrence;
    bool operator==(const PlanCallFault&) const = default;
};

// What the system's CreateProcessW, OpenProcess and TerminateProcess do with an installed
// program, by its device path.
enum class ProgramFault { FailsToStart, CannotBeOpened, RefusesTermination };

struct PlanProgramFault {
    std::string path;
    ProgramFault fault = ProgramFault::FailsToStart;
    bool operator==(const PlanProgramFault&) const = default;
};

struct PlanFaults {
    bool snapshot_fails = false;
    bool first_entry_fails = false;
    bool dialog_template_missing = false;
    std::vector<std::string> events_that_fail; // the events' names, UTF-8
    std::vector<PlanCallFault> calls;
    std::vector<PlanProgramFault> programs;
    bool operator==(const PlanFaults&) const = default;
};

struct WorldPlan {
    std::uint64_t time_limit = 60000;
    std::vector<PlanProgram> programs;
    std::vector<PlanRunning> running;
    std::optional<PlanKeypad> keypad;
    bool power_off_handler = false;
    std::vector<PlanAct> acts; // in the order they stand
    PlanFaults faults;
    bool operator==(const WorldPlan&) const = default;
};

std::string format_plan(const WorldPlan& plan);

struct PlanError {
    int line = 0; // 0 when the error is not on a line
    std::string what;
};
std::optional<WorldPlan> parse_plan(const std::string& text, PlanError* error);

// The index of the program installed at `path`, compared without regard to (ASCII) case.
std::optional<std::size_t> find_program(const WorldPlan& plan, const std::string& path);

} // namespace world
