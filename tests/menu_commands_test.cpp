// The menu's commands, end to end: the keypad shows the menu at 6040 ms and a tap at
// 7000 ms is released, and so clicks, at 7100 ms.
#include "support/ScenarioRun.h"
#include "support/Sequence.h"
#include "support/WorldPrograms.h"

#include "device/WindowMessages.h"

#include <gtest/gtest.h>

using testing_support::absent;
using testing_support::Expected;

namespace {

const std::string& kMenuPrograms = testing_support::kPrograms;

// The text starts with a line break, so [keypad] opens on a line of its own whatever the programs'
// text ends with. The key is held until 6050, so the menu appears at 6040 while it is still down.
const std::string kMenuAt6000 = R"(
[keypad]
press = [{ at_ms = 6000, data = 0x800000C6, hold_ms = 50 }]
)";

// The order of the parts matters because the scenario is TOML: a bare key such as time_limit_ms
// belongs to the table opened above it, so top has to come before the first header. The tables
// argument goes last and brings its own headers. Programs passed in replace the default ones
// instead of being added to them.
std::string menu_scenario(const std::string& top, const std::string& tables = "",
                          const std::string& programs = kMenuPrograms) {
    return top + programs + kMenuAt6000 + tables;
}

// The second argument is a whole key line, picking the button by control id or by text. The result
// is one [[tap]] entry, so several can be joined, and its closing line break lets another header
// follow, as [faults] does in PowerOffEventFails.
std::string tap(int at, const std::string& where) {
    return "[[tap]]\nat_ms = " + std::to_string(at) + "\n" + where + "\n";
}

Expected hide(device::TimeMs at) {
    return {"ShowWindow", "*, SW_HIDE", std::nullopt, at};
}

// Cases that end AtTheTimeLimit set time_limit_ms in their scenario; those that end ByItself set
// none and have to exit on their own.
enum class Ends { ByItself, AtTheTimeLimit };

struct CommandCase {
    // The part before the colon becomes the googletest name, so it has to be unique and made of
    // letters, digits and underscores.
    const char* name;
    std::string scenario;
    // Each case starts at 7000, the moment of its first tap or key, so that calls made while the
    // menu was being brought up cannot break an absent entry.
    device::TimeMs from;
    device::TimeMs to;
    std::vector<Expected> sequence; // entries with only a name: none from `from` on
    Ends ends;
};

std::vector<CommandCase> command_cases() {
    // LockTwice writes its scenario by hand because it needs two key presses, and TOML does not
    // allow a second [keypad] table beside the one menu_scenario adds. The first tap hides the
    // menu at 7100, so the press at 9000 has to bring it back at 9040 before the tap at 10000 can
    // hit the button.
    const std::string lock_tap = tap(7000, "control = 1003");
    // Some results prove the state before the call, as Win32 defines them. In LockTwice,
    // EnableWindow gives FALSE at 7100 because the window was still enabled and TRUE at 10100
    // because it was disabled by then; ShowWindow gives FALSE at 9040 because the menu was hidden.
    // Taps take effect 100 ms after their at_ms, keys at once: Escape at 7000 ends the dialog at
    // 7000.
    return {
        {"Cancel: the primary program brought back, the menu hidden",
         menu_scenario("time_limit_ms = 8000\n", tap(7000, "text = \"Abbrechen\"")),
         7000,
         8000,
         {{"SetForegroundWindow", "0x00080012", "TRUE", 7100}, hide(7100)},
         Ends::AtTheTimeLimit},
        {"CancelWithoutPrimaryWindow: only the menu hidden",
         menu_scenario("time_limit_ms = 8000\n", tap(7000, "control = 1000"),
                       "[[program]]\npath = '\\SDMMC\\AerivoData\\Aerivo.exe'\n"),
         7000,
         8000,
         {absent("SetForegroundWindow"), hide(7100)},
         Ends::AtTheTimeLimit},
        {"LockTwice: disabled and enabled, text and picture following",
         "time_limit_ms = 12000\n" + kMenuPrograms +
             "[keypad]\npress = [{ at_ms = 6000, data = 0x800000C6, hold_ms = 50 },\n"
             "         { at_ms = 9000, data = 0x800000C6, hold_ms = 50 }]\n" +
             lock_tap + tap(10000, "control = 1003"),
         7000,
         11900,
         {{"EnableWindow", "0x00080012, FALSE", "FALSE", 7100},
          {"SetForegroundWindow", "0x00080012", "TRUE", 7100},
          {"SetWindowTextW", "*, \"Bildschirm entspe.\"", "TRUE", 7100},
          {"LoadBitmapW", "0x00010000, 143", "0x", 7100},
          {"DeleteObject", std::nullopt, "TRUE", 7100},
          hide(7100),
          {"ShowWindow", "*, SW_SHOW", "FALSE", 9040},
          {"SetForegroundWindow", "0x00080032", "TRUE", 9040},
          {"EnableWindow", "0x00080012, TRUE", "TRUE", 10100},
          {"SetForegroundWindow", "0x00080012", "TRUE", 10100},
          {"SetWindowTextW", "*, \"Bildschirm sperren\"", "TRUE", 10100},
          {"LoadBitmapW", "0x00010000, 144", "0x", 10100},
          {"DeleteObject", std::nullopt, "TRUE", 10100},
          hide(10100)},
         Ends::AtTheTimeLimit},
        {"PowerOff: the event set with data 1, the menu left on the screen",
         menu_scenario("time_limit_ms = 8000\n", tap(7000, "text = \"Ausschalten\"")),
         7000,
         7900,
         {{"CreateEventW", "NULL, TRUE, FALSE, \"__PowerOffRepEvent__\"", "0x", 7100},
          {"SetEventData", "*, 0x00000001", "TRUE", 7100},
          {"EventModify", "*, EVENT_SET", "TRUE", 7100},
          {"CloseHandle", std::nullopt, "TRUE", 7100},
          {"switch-off requested", "data 0x00000001", std::nullopt, 7100},
          {"screen switched off", std::nullopt, std::nullopt, 7100},
          absent("ShowWindow")},
         Ends::AtTheTimeLimit},
        {"PowerOffEventFails: nothing signalled",
         menu_scenario("time_limit_ms = 8000\n",
                       tap(7000, "control = 1004") + "[faults]\npower_off_event_fails = true\n"),
         7000,
         8000,
         {{"CreateEventW", "*\"__PowerOffRepEvent__\"", "NULL", 7100},
          absent("SetEventData"),
          absent("EventModify"),
          absent("switch-off requested")},
         Ends::AtTheTimeLimit},
        {"StartNavigator: the program ended, the navigator at the next tick",
         menu_scenario("", tap(7000, "text = \"Pelorini Starten\"")),
         7000,
         60000,
         {{"TerminateProcess", "0x*, 0", "TRUE", 7100},
          {"CreateProcessW", "\"\\ResidentFlash\\Pelorin\\program\\Pelorin.exe\"*", "TRUE", 7120},
          {"EndDialog", "*, 2", "TRUE", 7120},
          absent("ShowWindow")},
         Ends::ByItself},
        {"StartNavigatorWithoutChild: nothing at all",
         menu_scenario("time_limit_ms = 8000\n", tap(7000, "control = 1001"),
                       "[[program]]\npath = '\\SDMMC\\AerivoData\\Aerivo.exe'\n"
                       "fails_to_start = true\n"),
         7000,
         8000,
         {absent("TerminateProcess"), absent("CreateProcessW"), absent("ShowWindow")},
         Ends::AtTheTimeLimit},
        {"DisabledBluetooth: a tap does nothing",
         menu_scenario("time_limit_ms = 8000\n", tap(7000, "control = 1002")),
         7000,
         8000,
         {absent("ShowWindow"), absent("SetForegroundWindow")},
         Ends::AtTheTimeLimit},
        {"EscapeOnTheMenu: the dialog and the program end without the navigator",
         menu_scenario("", "[[key]]\nat_ms = 7000\nkey = \"escape\"\n"),
         7000,
         60000,
         {{"EndDialog", "*, 2", "TRUE", 7000}, absent("CreateProcessW")},
         Ends::ByItself},
        {"EnterOnTheMenu: IDOK ends the dialog through the data exchange",
         menu_scenario("", "[[key]]\nat_ms = 7000\nkey = \"enter\"\n"),
         7000,
         60000,
         {{"WM_COMMAND", "*, 1, BN_CLICKED, *", "1", 7000},
          {"EndDialog", "*, 1", "TRUE", 7000},
          {"WM_COMMAND", "*, 1000, BN_KILLFOCUS, *", "0", 7000},
          absent("CreateProcessW"),
          absent("GetDlgItem")},
         Ends::ByItself},
    };
}

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CommandCase& test, std::ostream* out) {
    *out << test.name;
}

class MenuCommand : public ::testing::TestWithParam<CommandCase> {};

// The outcome is checked beside the trace because absences alone prove little: DisabledBluetooth
// lists nothing but absent calls, which a program that had exited early would satisfy too.
TEST_P(MenuCommand, ProducesTheExpectedSequence) {
    const CommandCase& test = GetParam();
    auto run = testing_support::run_scenario(test.scenario);
    EXPECT_TRUE(testing_support::matches_stretch(run.trace(), test.from, test.to, test.sequence));
    EXPECT_EQ(run.result.outcome, test.ends == Ends::ByItself ? platform::RunOutcome::Exited
                                                              : platform::RunOutcome::TimeLimit);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuCommand, ::testing::ValuesIn(command_cases()),
                         [](const auto& info) {
                             // "Cancel: the primary program brought back, the menu hidden" gives
                             // "Cancel". The rest has to go because googletest rejects spaces and
                             // punctuation in names. A name without a colon is kept whole, since
                             // find then returns npos.
                             std::string name = info.param.name;
                             return name.substr(0, name.find(':'));
                         });

// Commands sent by another program while the menu is shown: 1002 only hides the menu;
// a double click or a focus change of 1000 runs no handler; IDCANCEL ends the dialog.
TEST(MenuCommandFromElsewhere, OnlyClicksRunHandlers) {
    struct Sent {
        std::uint32_t id;
        std::uint32_t code;
        // Whether ShowWindow is expected after the message; it stands for a handler having run.
        bool hides;
    };
    // 1002 is the disabled button: a tap on it does nothing, yet a command sent straight to the
    // dialog still reaches its handler. The other rows use 1000, whose click does hide the menu,
    // so only the notification code can be what keeps its handler from running.
    for (Sent sent : {Sent{1002, device::ButtonNotification::Clicked, true},
                      Sent{1000, device::ButtonNotification::DoubleClicked, false},
                      Sent{1000, device::ButtonNotification::SetFocus, false},
                      Sent{1000, device::ButtonNotification::KillFocus, false}}) {
        SCOPED_TRACE(std::to_string(sent.id) + " code " + std::to_string(sent.code));
        auto run = testing_support::run_scenario(
            menu_scenario("time_limit_ms = 8000\n"), [sent](emulator::World& world) {
                device::Device& device = world.device();
                // The message is sent during the run, after this setup function has returned. The
                // captured reference stays valid because it refers to the world's device and not
                // to a local object.
                device.clock().schedule_at(7000, [&device, sent] {
                    // The last argument is 0 where a real button would pass its window handle, so
                    // the id and code packed into wParam are all that names the command.
                    device.windows().send(0x00080032, device::MessageId::Command,
                                          device::make_wparam(sent.id, sent.code), 0);
                });
            });
        bool hidden = false;
        for (const auto& entry : testing_support::between(run.trace(), 7000, 8000))
            hidden |= entry.name == "ShowWindow";
        EXPECT_EQ(hidden, sent.hides);
    }
    // IDCANCEL needs a run of its own without a time limit, because here the program has to exit
    // by itself.
    auto run = testing_support::run_scenario(menu_scenario(""), [](emulator::World& world) {
        device::Device& device = world.device();
        device.clock().schedule_at(7000, [&device] {
            device.windows().send(0x00080032, device::MessageId::Command,
                                  device::make_wparam(2, device::ButtonNotification::Clicked), 0);
        });
    });
    EXPECT_TRUE(testing_support::matches_sequence(
        testing_support::between(run.trace(), 7000, 60000), {{"EndDialog", "*, 2", "TRUE", 7000}}));
    EXPECT_EQ(run.result.outcome, platform::RunOutcome::Exited);
}

// The focus starts on "Abbrechen" and Tab takes it through the enabled buttons in the
// template's order, not from top to bottom.
TEST(MenuFocus, StartsOnCancelAndMovesInTemplateOrder) {
    std::string keys;
    // Four presses, at 7000, 7100, 7200 and 7300, are one more than the moves needed to visit the
    // enabled buttons, so the last one shows the wrap.
    for (int i = 0; i < 4; ++i)
        keys += "[[key]]\nat_ms = " + std::to_string(7000 + 100 * i) + "\nkey = \"tab\"\n";
    auto run = testing_support::run_scenario(menu_scenario("time_limit_ms = 8000\n", keys));
    const device::WindowManager& windows = run.device().windows().windows();
    std::vector<std::uint32_t> focused;
    // The stretch begins when the menu is shown and not at the first Tab, so that the initial
    // focus is recorded as well.
    for (const auto& entry : testing_support::between(run.trace(), 6040, 8000)) {
        if (entry.kind != trace::TraceKind::Message || entry.name != "WM_SETFOCUS")
            continue;
        // Handles are turned into ids after the run, which works because the time limit stops it
        // with the dialog still open.
        auto handle = entry.arg("hWnd")->as_handle();
        focused.push_back(windows.find(handle)->id);
    }
    // 1002 is skipped as disabled, and the fourth Tab goes from 1004 back to 1000.
    EXPECT_EQ(focused, (std::vector<std::uint32_t>{1000, 1001, 1003, 1004, 1000}));
}

// Without the primary window the lock button is disabled for the whole run and drawn so.
TEST(MenuLock, WithoutThePrimaryWindowTheLockButtonStaysDisabled) {
    auto run = testing_support::run_scenario(
        menu_scenario("time_limit_ms = 8000\n", tap(7000, "control = 1003"),
                      "[[program]]\npath = '\\SDMMC\\AerivoData\\Aerivo.exe'\n"));
    // This looks at the whole trace: the one EnableWindow call comes at 4000, before the menu is
    // shown, and the tap at 7000 adds none.
    EXPECT_TRUE(testing_support::matches_sequence(run.trace(),
                                                  {{"EnableWindow", "*, FALSE", "FALSE", 4000}}));
    // A lock that took effect would change the button's text at 7100, as in LockTwice.
    for (const auto& entry : testing_support::between(run.trace(), 7000, 8000))
        EXPECT_NE(entry.name, "SetWindowTextW");
    device::Bitmap screen = run.device().windows().compose_screen();
    const device::WindowManager& windows = run.device().windows().windows();
    for (device::WindowHandle top : windows.z_order()) {
        for (device::WindowHandle child : windows.find(top)->children) {
            const device::Window* control = windows.find(child);
            if (control->id != 1003)
                continue;
            EXPECT_FALSE(control->is_enabled());
            device::Rect r = windows.screen_rect(*control);
            // The outer pixel tells this edge from a raised one, which has 223 there, and the
            // white inner pixel tells it from a sunken one, which has black.
            EXPECT_EQ(screen.pixel(r.x, r.y), (device::Color{128, 128, 128})) << "etched";
            EXPECT_EQ(screen.pixel(r.x + 1, r.y + 1), (device::Color{255, 255, 255}));
        }
    }
}

} // namespace
