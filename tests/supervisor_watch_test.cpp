// The supervisor's watch over the launched program and the keypad, end to end: each case
// is a short scenario and the calls and messages it must produce in a stretch of time.
//
// With the primary program starting normally the dialog is created at 4000 ms; its hide
// tick comes at 4100 ms and hides it at 4120 ms, and the poll ticks come at 4220 ms and
// every 100 ms after, each waiting 20 ms on the program and then 20 ms on the keypad.
#include "support/ScenarioRun.h"
#include "support/Sequence.h"
#include "support/WorldPrograms.h"

#include <gtest/gtest.h>

using testing_support::absent;
using testing_support::Expected;

namespace {

// Shared by the scenarios here, so a change to these tables can shift the times of every case
// below.
const std::string kWatchedPrograms =
    testing_support::kProgramsWithShell + testing_support::kNavigatorWindow;

// Another program whose small window comes to the front at 7000 ms.
const std::string kNotes = R"(
[[program]]
path = '\Windows\notes.exe'
window = { class = "NotesMain", after_ms = 7000, rect = [0, 400, 320, 80] }
[[running]]
path = '\Windows\notes.exe'
)";

// The quoted path has to open the joined CreateProcessW arguments; the final star takes whatever
// follows it.
const std::string kNavigatorLaunch = "\"\\ResidentFlash\\Pelorin\\program\\Pelorin.exe\"*";

// `top` has to come first: in TOML a bare key such as time_limit_ms belongs to the table header
// above it, so after the program tables it would no longer be a top-level key. `tables` holds
// whole sections, which can follow.
std::string with(const std::string& top, const std::string& tables = "") {
    return top + kWatchedPrograms + tables;
}

// Only the first occurrence is replaced, and a text that lacks `what` comes back as it was.
std::string replaced(std::string text, const std::string& what, const std::string& by) {
    std::size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), by);
    return text;
}

// The programs, with one line added to one program's table.
std::string with_program_line(const std::string& top, const std::string& tables,
                              const std::string& program_line, const std::string& added) {
    // The added line goes directly below the matched one, so it lands in the same TOML table and
    // describes that program.
    return replaced(with(top, tables), program_line, program_line + "\n" + added);
}

// These two lines are search anchors and have to occur letter for letter in kWatchedPrograms. An
// exits_after_ms added below the first counts from the program's start at 3000 ms, so 1050 ends it
// at 4050 ms, before the hide tick at 4100 ms.
const std::string kPrimaryLine = "window = { class = \"AerivoMain\", after_ms = 500 }";
const std::string kNavigatorLine = "path = '\\ResidentFlash\\Pelorin\\program\\Pelorin.exe'";

std::string keypad(const std::string& presses) {
    return "[keypad]\npress = [" + presses + "]\n";
}

// The default hold lets exactly one poll tick see the key. A press at 6000 ms lasts until 6050 ms:
// the tick at 6020 ms reaches its keypad wait at 6040 ms and finds it, while the next tick gets
// there at 6140 ms, too late to act twice.
std::string menu_at(int at, const std::string& hold = "hold_ms = 50") {
    return "{ at_ms = " + std::to_string(at) + ", data = 0x800000C6, " + hold + " }";
}

std::string back_at(int at) {
    return "{ at_ms = " + std::to_string(at) + ", data = 0x8000007D, hold_ms = 50 }";
}

// The first star stands for the window handle, which the tables leave open. Timer "2" is the hide
// timer and "1" the poll timer.
Expected set_timer(const std::string& id, const std::string& period, device::TimeMs at) {
    return {"SetTimer", "*, " + id + ", " + period + ", NULL", std::nullopt, at};
}
Expected kill_hide(device::TimeMs at) {
    return {"KillTimer", "*, 2", "TRUE", at};
}
Expected show(const std::string& command, device::TimeMs at) {
    return {"ShowWindow", "*, " + command, std::nullopt, at};
}
Expected activate(const std::string& state, device::TimeMs at) {
    return {"WM_ACTIVATE", "*, " + state + ", *", std::nullopt, at};
}
Expected tick(const std::string& id, device::TimeMs at) {
    return {"WM_TIMER", "*, " + id, std::nullopt, at};
}
// The pattern fits the wait on the program and the one on the keypad alike, so only the time tells
// them apart: in a poll tick at 4220 ms the program's comes at 4220 and the keypad's at 4240.
Expected wait20(const std::string& result, device::TimeMs at) {
    return {"WaitForSingleObject", "*, 20", result, at};
}
// 2 is IDCANCEL, the result that DoModal then returns.
Expected end_dialog(device::TimeMs at) {
    return {"EndDialog", "*, 2", "TRUE", at};
}

// The cases that end at the limit set time_limit_ms in their scenario; those that end by
// themselves set none.
enum class WatchEnds { ByItself, AtTheTimeLimit };

struct WatchCase {
    const char* name;
    std::string scenario;
    // Cases that end by themselves use a `to` of 60000, far beyond their last expected entry, so
    // that the rest of the run is compared too.
    device::TimeMs from;
    device::TimeMs to;
    std::vector<Expected> sequence;
    WatchEnds ends;
    // The navigator's process handle is left open: the supervisor exits right after.
    std::size_t open_handles = 0;
};

// A table is complete for the calls it names: one more SetTimer or ShowWindow within the stretch
// fails the case. TapActivation rests on this, since a hide timer armed again at 8000 ms would
// show up as an extra SetTimer. Its tap at y = 10 misses the notes window, which starts at y =
// 400. Calls that a table doesn't name are ignored, so leaving one out says nothing about it.
std::vector<WatchCase> watch_cases() {
    // Polling goes on while the menu is shown, and this delays the hide. A timer set at 6040 ms
    // for 10000 ms is due at 16040, but the poll tick of 16020 blocks until 16060; the hide tick
    // then waits 20 ms on the program and hides the window at 16080. Without a launched program
    // that wait fails at once, so the window is hidden at 4100 instead of 4120 and later ticks
    // fall on full hundreds. KeypadEventNeverOpened has the usual timetable 4000 ms earlier: its
    // first poll tick comes at 220 ms.
    return {
        {"FirstActivation: arms the 100 ms hide timer, whose tick hides the window and starts "
         "the poll",
         with("time_limit_ms = 5000\n"),
         3900,
         4300,
         {activate("WA_ACTIVE", 4000), set_timer("2", "100", 4000), tick("2", 4100),
          wait20("WAIT_TIMEOUT", 4100), kill_hide(4120), set_timer("1", "100", 4120),
          show("SW_HIDE", 4120), activate("WA_INACTIVE", 4120), tick("1", 4220),
          wait20("WAIT_TIMEOUT", 4220), wait20("WAIT_TIMEOUT", 4240)},
         WatchEnds::AtTheTimeLimit},
        {"MenuCode: the window shown in front, hidden again 10000 ms later",
         with("time_limit_ms = 17000\n", keypad(menu_at(6000))),
         6000,
         16100,
         {{"GetEventData", std::nullopt, "0x800000C6", 6040},
          show("SW_SHOW", 6040),
          set_timer("2", "100", 6040),
          {"screen", "in front: Dialog*", std::nullopt, 6040},
          {"SetForegroundWindow", std::nullopt, "TRUE", 6040},
          set_timer("2", "10000", 6040),
          kill_hide(16080),
          set_timer("1", "100", 16080),
          show("SW_HIDE", 16080),
          {"screen", "in front: AerivoMain*", std::nullopt, 16080}},
         WatchEnds::AtTheTimeLimit},
        {"SecondMenuCode: restarts the 10000 ms",
         with("time_limit_ms = 20000\n", keypad(menu_at(6000) + ", " + menu_at(9000))),
         8000,
         19100,
         {{"GetEventData", std::nullopt, "0x800000C6", 9040},
          show("SW_SHOW", 9040),
          set_timer("2", "10000", 9040),
          kill_hide(19080),
          set_timer("1", "100", 19080),
          show("SW_HIDE", 19080)},
         WatchEnds::AtTheTimeLimit},
        {"EarlyKeypadCode: not looked at before the first poll tick",
         with("time_limit_ms = 5000\n", keypad(menu_at(4050, "hold_ms = 300"))),
         4000,
         4300,
         {show("SW_HIDE", 4120),
          {"GetEventData", std::nullopt, "0x800000C6", 4240},
          show("SW_SHOW", 4240)},
         WatchEnds::AtTheTimeLimit},
        {"BackCode: Escape pressed, 10 ms, released, for the window in front",
         with("time_limit_ms = 7000\n", keypad(back_at(6000))),
         6000,
         6200,
         {{"keybd_event", "0x1B, 0x81, 0, 0", std::nullopt, 6040},
          {"window got WM_KEYDOWN", "AerivoMain (Aerivo.exe), VK_ESCAPE, 0x81", std::nullopt, 6040},
          {"Sleep", "10", std::nullopt, 6040},
          {"keybd_event", "0x1B, 0x81, KEYEVENTF_KEYUP, 0", std::nullopt, 6050},
          {"window got WM_KEYUP", "AerivoMain (Aerivo.exe), VK_ESCAPE, 0x81", std::nullopt, 6050},
          absent("EndDialog")},
         WatchEnds::AtTheTimeLimit},
        {"BackCodeOnTheMenu: the dialog ends with IDCANCEL, the navigator is not started",
         with("", keypad(menu_at(6000) + ", " + back_at(8000))),
         8040,
         60000,
         {{"keybd_event", "0x1B, 0x81, 0, 0", std::nullopt, 8040},
          {"keybd_event", "0x1B, 0x81, KEYEVENTF_KEYUP, 0", std::nullopt, 8050},
          {"GetMessageW", std::nullopt, "TRUE (lpMsg=WM_KEYDOWN", 8050},
          {"WM_COMMAND", "*, 2, BN_CLICKED, *", std::nullopt, 8050},
          end_dialog(8050),
          {"WM_COMMAND", "*, 1000, BN_KILLFOCUS, *", std::nullopt, 8050},
          absent("CreateProcessW")},
         WatchEnds::ByItself},
        {"ProgramEndsWithinTheFirst100ms: the navigator started, the window never hidden",
         with_program_line("", "", kPrimaryLine, "exits_after_ms = 1050"),
         4000,
         60000,
         {set_timer("2", "100", 4000),
          tick("2", 4100),
          wait20("WAIT_OBJECT_0", 4100),
          {"CreateProcessW", kNavigatorLaunch, "TRUE", 4100},
          end_dialog(4100),
          absent("ShowWindow")},
         WatchEnds::ByItself,
         1},
        {"ProgramEndsWhileTheMenuIsShown: the next tick ends the dialog",
         with_program_line("", keypad(menu_at(6000)), kPrimaryLine, "exits_after_ms = 4500"),
         7400,
         60000,
         {{"CreateProcessW", kNavigatorLaunch, "TRUE", 7520},
          end_dialog(7520),
          absent("ShowWindow"),
          absent("KillTimer")},
         WatchEnds::ByItself,
         1},
        {"NoLaunchedProgram: the exit wait fails at once, the keypad still works",
         with_program_line("time_limit_ms = 8000\n", keypad(menu_at(6050, "hold_ms = 100")),
                           kPrimaryLine, "fails_to_start = true"),
         4000,
         8000,
         {kill_hide(4100),
          show("SW_HIDE", 4100),
          {"GetEventData", std::nullopt, "0x800000C6", 6100},
          show("SW_SHOW", 6100),
          absent("EndDialog")},
         WatchEnds::AtTheTimeLimit},
        {"KeypadEventNeverOpened: no keypad code is acted on",
         with("time_limit_ms = 3000\n[faults]\nkeypad_event_fails = true\n",
              keypad(menu_at(1000, "hold_ms = 1000"))),
         200,
         260,
         {{"WaitForSingleObject", "0x*, 20", "WAIT_TIMEOUT", 220},
          {"WaitForSingleObject", "NULL, 20", "WAIT_FAILED", 240},
          absent("GetEventData")},
         WatchEnds::AtTheTimeLimit},
        {"NavigatorCannotStart: the dialog ends all the same",
         replaced(with_program_line("", "", kPrimaryLine, "exits_after_ms = 3000"), kNavigatorLine,
                  kNavigatorLine + "\nfails_to_start = true"),
         6000,
         60000,
         {{"CreateProcessW", kNavigatorLaunch, "FALSE", 6020}, end_dialog(6020)},
         WatchEnds::ByItself},
        {"TapActivation: WA_CLICKACTIVE leaves the hide timer alone",
         with("time_limit_ms = 17000\n",
              keypad(menu_at(6000)) + kNotes + "[[tap]]\nat_ms = 8000\nx = 140\ny = 10\n"),
         7900,
         16100,
         {activate("WA_CLICKACTIVE", 8000), kill_hide(16080), set_timer("1", "100", 16080),
          activate("WA_INACTIVE", 16080)},
         WatchEnds::AtTheTimeLimit},
        {"ActivationOnTheMenu: WA_ACTIVE hides it 100 ms later",
         with("time_limit_ms = 8000\n",
              keypad(menu_at(6000)) + kNotes +
                  "[[exit]]\nat_ms = 7500\npath = '\\Windows\\notes.exe'\n"),
         7400,
         7700,
         {activate("WA_ACTIVE", 7500), set_timer("2", "100", 7500), kill_hide(7620),
          set_timer("1", "100", 7620), show("SW_HIDE", 7620), activate("WA_INACTIVE", 7620)},
         WatchEnds::AtTheTimeLimit},
    };
}

// GoogleTest finds this through the argument's namespace; without it a failing case would be
// printed as raw bytes.
void PrintTo(const WatchCase& test, std::ostream* out) {
    *out << test.name;
}

class SupervisorWatch : public ::testing::TestWithParam<WatchCase> {};

TEST_P(SupervisorWatch, ProducesTheExpectedSequence) {
    const WatchCase& test = GetParam();
    auto run = testing_support::run_scenario(test.scenario);
    // Checked before the outcome and the handles, but as an EXPECT, so one failing run reports all
    // three.
    EXPECT_TRUE(testing_support::matches_stretch(run.trace(), test.from, test.to, test.sequence));
    EXPECT_EQ(run.result.outcome, test.ends == WatchEnds::ByItself
                                      ? platform::RunOutcome::Exited
                                      : platform::RunOutcome::TimeLimit);
    // Handles are counted after the run, so one left open anywhere in it fails the case. Where the
    // navigator starts, 1 is expected; where its start fails, there is no process handle and the
    // count stays 0.
    EXPECT_EQ(run.device().handles().open_count(), test.open_handles);
}

INSTANTIATE_TEST_SUITE_P(Cases, SupervisorWatch, ::testing::ValuesIn(watch_cases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so the text from the colon on is dropped. The
                             // parts before the colon therefore have to differ from case to case.
                             return name.substr(0, name.find(':'));
                         });

// The arguments are searched for plain text, not matched as a glob. "0x1B, 0x81, 0, 0" thus counts
// the key going down but not its release, which has KEYEVENTF_KEYUP as its third argument.
int count(const std::vector<testing_support::Recorded>& trace, const std::string& name,
          const std::string& first_args_part) {
    int found = 0;
    for (const auto& entry : trace)
        found += entry.name == name &&
                 testing_support::joined_args(entry).find(first_args_part) != std::string::npos;
    return found;
}

TEST(SupervisorWatchKeypad, AnEventThatStaysSetActsAgainOnEveryPollTick) {
    struct Code {
        const char* data;
        const char* call;
        const char* args;
    };
    // Each code gets a run of its own. After a menu code the dialog would be in front, and the
    // Escape would end it instead of reaching the program.
    for (Code code : {Code{"0x800000C6", "ShowWindow", "SW_SHOW"},
                      Code{"0x8000007D", "keybd_event", "0x1B, 0x81, 0, 0"}}) {
        SCOPED_TRACE(code.data);
        auto run = testing_support::run_scenario(
            with("time_limit_ms = 7100\n", "[keypad]\npress = [{ at_ms = 6000, data = " +
                                               std::string(code.data) + ", held = true }]\n"));
        // The ticks from 6020 to 6920 ms make ten, and each acts 20 ms after it starts, from 6040
        // to 6940. The limit of 6999 keeps the tick of 7020 out.
        EXPECT_EQ(count(testing_support::between(run.trace(), 6000, 6999), code.call, code.args),
                  10);
    }
}

// How long the system's thread is blocked in each poll tick, on the device clock: 20 ms
// on the program and up to 20 ms on the keypad, and 10 ms more for an injected Escape.
// The key of the second run comes 19 ms into the keypad wait of the tick at 5020 ms.
TEST(SupervisorWatchKeypad, APollTickBlocksForAtMost40msOr50msWithTheEscapeKey) {
    // In the second run the program wait lasts from 5020 to 5040 ms, the key ends the keypad wait
    // at 5059, and the 10 ms Sleep ends at 5069: 49 ms. The key is still held at the next tick,
    // but there the keypad wait returns at once, so that tick takes only 20 + 10 = 30 ms.
    for (auto [presses, longest_expected] :
         {std::pair{std::string(), 40u},
          std::pair{std::string("{ at_ms = 5059, data = 0x8000007D, hold_ms = 100 }"), 49u}}) {
        auto run = testing_support::run_scenario(
            with("time_limit_ms = 8000\n", presses.empty() ? "" : keypad(presses)));
        device::TimeMs longest = 0;
        // Starting at 4200 leaves out the hide tick of 4100 ms, which has no keypad wait. Stopping
        // at 7900 leaves out the tick of 7920, close to the time limit.
        for (const auto& entry : testing_support::between(run.trace(), 4200, 7900)) {
            // The message's entry spans its handling, so its end less its start is the time the
            // thread was blocked.
            if (entry.kind == trace::TraceKind::Message && entry.name == "WM_TIMER")
                longest = std::max(longest, entry.end - entry.time);
        }
        EXPECT_EQ(longest, longest_expected);
    }
}

TEST(SupervisorWatchEnd, TheNavigatorTakesOverAndTheSupervisorExits) {
    auto run = testing_support::run_scenario(
        with_program_line("", "", kPrimaryLine, "exits_after_ms = 3000"));
    // DoModal stands first although it returns last, because an entry is placed and timed by its
    // beginning. The program's exit at 6000 ms is noticed by the poll tick at 6020.
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(), {{"CDialog::DoModal", "102", "2", 4000},
                      {"process exited", "Aerivo.exe, *", std::nullopt, 6000},
                      {"process exited", "Trelvane.exe, *", std::nullopt, 6020}}));
    std::vector<std::u16string> running;
    for (const auto& record : run.device().running_processes())
        running.push_back(record.exe_name);
    // Both the launched program and the supervisor have to be gone by now, with the navigator
    // outliving them.
    EXPECT_EQ(running, std::vector<std::u16string>{u"Pelorin.exe"});
}

// DoModal's -1 must not keep the program from a normal exit with code 0. FindResourceW is called
// inside DoModal and so is listed after it, at the same time.
TEST(SupervisorWatchEnd, WithoutItsDialogTemplateTheProgramEndsAfterTheBoot) {
    auto run = testing_support::run_scenario(with("[faults]\ndialog_template_missing = true\n"));
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(), {{"CDialog::DoModal", "102", "-1", 4000},
                      {"FindResourceW", "0x00010000, 102, 5", "NULL", 4000},
                      {"process exited", "Trelvane.exe, *, exit code 0", std::nullopt, 4000}}));
    EXPECT_EQ(run.result.outcome, platform::RunOutcome::Exited);
    // No navigator is started on this path, so not even its process handle may remain.
    EXPECT_EQ(run.device().handles().open_count(), 0u);
}

} // namespace
