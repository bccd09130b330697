// The boot launch, end to end: each case is a short scenario and the calls it must make.
#include "support/ScenarioRun.h"
#include "support/Sequence.h"
#include "support/WorldPrograms.h"

#include <gtest/gtest.h>

using testing_support::Expected;

namespace {

const std::string& kPrograms = testing_support::kProgramsWithShell;

// The ten CreateProcessW arguments in the order of the call, with everything optional left out.
// The closing & stands for the address of the process information, whose value no case states.
const std::string kPrimary =
    "\"\\SDMMC\\AerivoData\\Aerivo.exe\", NULL, NULL, NULL, FALSE, 0, NULL, NULL, NULL, &";
const std::string kShell =
    "\"\\Windows\\explorer.exe\", NULL, NULL, NULL, FALSE, 0, NULL, NULL, NULL, &";

// A field left as nullopt states nothing about that part of the call; here the returned handle is
// left open.
Expected snapshot(device::TimeMs at) {
    return {"CreateToolhelp32Snapshot", "15, 0", std::nullopt, at};
}
Expected diagnostic(const std::string& pid) {
    return {"stdout", std::nullopt, "sz = Pelorin.exe; exe = Pelorin.exe; pid = " + pid,
            std::nullopt};
}
Expected terminate(const std::string& result) {
    return {"TerminateProcess", std::nullopt, result, std::nullopt};
}
Expected kill_wait() {
    return {"WaitForSingleObject", std::nullopt, "WAIT_OBJECT_0", 0};
}
// The time is when the wait begins, not when it ends: a wait that times out stands at 0 and the
// launch after it at 3000.
Expected boot_wait(device::TimeMs at, const std::string& result) {
    return {"WaitForSingleObject", std::nullopt, result, at};
}
Expected launch(const std::string& args, device::TimeMs at, const std::string& result = "TRUE") {
    return {"CreateProcessW", args, result, at};
}
Expected pause(device::TimeMs at) {
    return {"Sleep", "1000", std::nullopt, at};
}
Expected lookup(device::TimeMs at, const std::string& result) {
    return {"FindWindowW", "\"AerivoMain\", NULL", result, at};
}
// EventModify is what ResetEvent comes down to on Windows CE. FALSE is expected only where the
// event could not be created and the handle is null.
Expected reset(device::TimeMs at, const std::string& result = "TRUE") {
    return {"EventModify", std::nullopt, result, at};
}

// The name up to the colon becomes the test's name; the rest explains the case to a reader. The
// sequence keeps the order of the calls but need not list them all: two cases share one scenario
// and state different parts of its trace.
struct BootCase {
    const char* name;
    std::string scenario;
    std::vector<Expected> sequence;
};

// The result of the wait decides the boot. WAIT_TIMEOUT starts the primary program at 3000 ms,
// pauses and looks for its window at 4000; WAIT_OBJECT_0 or WAIT_FAILED starts the shell at once.
// With a key at 1200 ms, the reset, the shell and the lookup therefore all stand at 1200.
std::vector<BootCase> boot_cases() {
    return {
        {"NoNavigatorRunning: one snapshot, nothing terminated, the primary program at 3000 ms",
         kPrograms,
         {snapshot(0), boot_wait(0, "WAIT_TIMEOUT"), launch(kPrimary, 3000), pause(3000),
          lookup(4000, "0x")}},
        {"TwoCopies: one search and one diagnostic line per copy, then a search that finds none",
         kPrograms +
             "[[running]]\npath = '\\ResidentFlash\\Pelorin\\program\\Pelorin.exe'\ncount = 2\n",
         {snapshot(0), diagnostic("4102"), terminate("TRUE"), kill_wait(), snapshot(0),
          diagnostic("4134"), terminate("TRUE"), kill_wait(), snapshot(0),
          boot_wait(0, "WAIT_TIMEOUT"), launch(kPrimary, 3000), pause(3000), lookup(4000, "0x")}},
        {"NameDiffersInCase: not found and not terminated",
         kPrograms + "[[program]]\npath = '\\Temp\\pelorin.EXE'\n[[running]]\npath = "
                     "'\\Temp\\pelorin.EXE'\n",
         {snapshot(0), boot_wait(0, "WAIT_TIMEOUT"), launch(kPrimary, 3000)}},
        {"KeyDuringWait: the shell at once, the event reset, no pause",
         kPrograms + "[keypad]\n[[keypad.press]]\nat_ms = 1200\ndata = 0x800000C6\n",
         {snapshot(0), boot_wait(0, "WAIT_OBJECT_0"), reset(1200), launch(kShell, 1200),
          lookup(1200, "NULL")}},
        {"EventAlreadySignalled: the shell immediately",
         kPrograms + "[keypad]\ninitially_set = true\n",
         {boot_wait(0, "WAIT_OBJECT_0"), reset(0), launch(kShell, 0), lookup(0, "NULL")}},
        {"WindowCreatedAfterLookup: the pointer stays null",
         R"([[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
window = { class = "AerivoMain", after_ms = 1500 }
)",
         {launch(kPrimary, 3000),
          pause(3000),
          lookup(4000, "NULL"),
          {"CWnd::FromHandle", "NULL", "NULL", 4000}}},
        {"WindowFound: the framework's temporary object for it",
         kPrograms,
         {lookup(4000, "0x"),
          {"CWnd::FromHandle", std::nullopt, "& (object=\"temporary\")", 4000}}},
        {"LaunchFails: no process, the pause all the same",
         R"([[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
fails_to_start = true
)",
         {launch(kPrimary, 3000, "FALSE"), pause(3000), lookup(4000, "NULL")}},
        {"PrimaryNotInstalled: the launch fails with file not found",
         "",
         {launch(kPrimary, 3000, "FALSE (error 2)"), pause(3000)}},
        {"KeypadEventNotOpened: the wait fails at once and picks the shell",
         kPrograms + "[faults]\nkeypad_event_fails = true\n",
         {{"CreateEventW", "NULL, TRUE, FALSE, \"__QZ_KEYPAD_EVENT__\"", "NULL", 0},
          {"WaitForSingleObject", "NULL, 3000", "WAIT_FAILED", 0},
          reset(0, "FALSE"),
          launch(kShell, 0)}},
        {"SnapshotFails: nothing terminated, the boot goes on",
         kPrograms + "[[running]]\npath = '\\ResidentFlash\\Pelorin\\program\\Pelorin.exe'\n"
                     "[faults]\nsnapshot_fails = true\n",
         {{"CreateToolhelp32Snapshot", "15, 0", "INVALID_HANDLE_VALUE", 0},
          terminate("x"),
          boot_wait(0, "WAIT_TIMEOUT"),
          launch(kPrimary, 3000)}},
        {"FirstEntryFails: the snapshot is closed, nothing terminated",
         kPrograms + "[[running]]\npath = '\\ResidentFlash\\Pelorin\\program\\Pelorin.exe'\n"
                     "[faults]\nfirst_entry_fails = true\n",
         {snapshot(0),
          {"Process32First", std::nullopt, "FALSE", 0},
          {"CloseHandle", std::nullopt, "TRUE", 0},
          boot_wait(0, "WAIT_TIMEOUT"),
          {"CloseHandle", std::nullopt, "TRUE", 3000}}},
    };
}

// GoogleTest finds this through the namespace of BootCase and prints the name in a failure, not
// the raw bytes of the struct.
void PrintTo(const BootCase& test, std::ostream* out) {
    *out << test.name;
}

class BootLaunch : public ::testing::TestWithParam<BootCase> {};

// The boot ends where the dialog starts; the run stops soon after.
std::vector<testing_support::Recorded>
boot_part(const std::vector<testing_support::Recorded>& trace) {
    std::vector<testing_support::Recorded> boot;
    for (const auto& entry : trace) {
        boot.push_back(entry);
        if (entry.name == "CDialog::DoModal")
            break;
    }
    return boot;
}

// The limit goes first because a TOML key written after a table header would belong to that table.
// 6500 ms lies past the latest lookup expected here, at 6000 ms.
testing_support::ScenarioRun run_boot(const std::string& scenario) {
    return testing_support::run_scenario("time_limit_ms = 6500\n" + scenario);
}

TEST_P(BootLaunch, MakesTheExpectedCalls) {
    const BootCase& test = GetParam();
    auto run = run_boot(test.scenario);
    // The terminate("x") placeholder in a table means: no TerminateProcess at all.
    std::vector<Expected> sequence;
    for (const auto& entry : test.sequence) {
        if (!(entry.name == "TerminateProcess" && entry.result && *entry.result == "x"))
            sequence.push_back(entry);
    }
    // A shorter list means a placeholder was dropped, which turns on the check below over the
    // whole trace, not only the boot part.
    bool forbid_terminate = sequence.size() != test.sequence.size();
    EXPECT_TRUE(testing_support::matches_sequence(boot_part(run.trace()), sequence));
    if (forbid_terminate) {
        for (const auto& entry : run.trace())
            EXPECT_NE(entry.name, "TerminateProcess");
    }
    EXPECT_EQ(run.result.outcome, platform::RunOutcome::TimeLimit);
    // Every handle the supervisor opened is closed by the time it ends.
    EXPECT_EQ(run.device().handles().open_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BootLaunch, ::testing::ValuesIn(boot_cases()),
                         [](const auto& info) {
                             // GoogleTest allows no spaces or colons in a test name, so only the
                             // part before the colon is used, LaunchFails for example. These parts
                             // must differ between cases.
                             std::string name = info.param.name;
                             return name.substr(0, name.find(':'));
                         });

// The fault line must stand between the program's path and the running table, so that it belongs
// to the program that is then started from the same path.
std::string navigator_scenario(const std::string& fault) {
    return kPrograms + "[[program]]\npath = '\\Temp\\Pelorin.exe'\n" + fault +
           "\n[[running]]\npath = '\\Temp\\Pelorin.exe'\n";
}

// A copy that will not end is searched for eight times, over 2000 ms in all, and then left alone.
// The 3000 ms boot wait starts only then, which moves the launch from 3000 to 5000 and the lookup
// from 4000 to 6000.
TEST(BootLaunchBound, ACopyThatRefusesToEndDelaysTheBootByAtMostTwoSeconds) {
    auto run = run_boot(navigator_scenario("refuses_termination = true"));
    int searches = 0;
    device::TimeMs boot_wait_at = 0;
    for (const auto& entry : run.trace()) {
        if (entry.name == "CreateToolhelp32Snapshot")
            ++searches;
        // The timeout of 3000 tells the boot wait from any other wait. If it never came, the time
        // would stay 0 and fail the check below.
        if (entry.name == "WaitForSingleObject" && entry.arg_text("dwMilliseconds") == "3000")
            boot_wait_at = entry.time;
    }
    EXPECT_EQ(searches, 8);
    EXPECT_EQ(boot_wait_at, 2000u);
    EXPECT_TRUE(testing_support::matches_sequence(
        boot_part(run.trace()), {launch(kPrimary, 5000), pause(5000), lookup(6000, "0x")}));
}

// Eight failed opens take no device time: the boot wait still begins at 0 and the launch comes at
// 3000, where a copy that refuses to end costs 2000 ms.
TEST(BootLaunchBound, ACopyThatCannotBeOpenedDoesNotHangTheBoot) {
    auto run = run_boot(navigator_scenario("cannot_be_opened = true"));
    int opens = 0;
    for (const auto& entry : run.trace()) {
        if (entry.name == "OpenProcess") {
            ++opens;
            EXPECT_EQ(entry.arg_text("fdwAccess"), "0x001F0FFF");
            EXPECT_EQ(entry.result_text.rfind("NULL", 0), 0u);
        }
    }
    EXPECT_EQ(opens, 8);
    EXPECT_TRUE(testing_support::matches_sequence(
        boot_part(run.trace()), {boot_wait(0, "WAIT_TIMEOUT"), launch(kPrimary, 3000)}));
}

// The event is created manual-reset and not set, so a key press leaves it set until the launcher
// resets it. The dialog opens at 4000, after the 3000 ms wait and the 1000 ms pause.
TEST(BootLaunchStartUp, TheApplicationNamesItsRegistryKeyAndRunsItsDialog) {
    auto run = run_boot(kPrograms);
    EXPECT_TRUE(testing_support::matches_sequence(
        boot_part(run.trace()),
        {{"CWinApp::SetRegistryKey",
          "\"Vom lokalen Anwendungs-Assistenten generierte Anwendungen\"", std::nullopt, 0},
         {"LoadIconW", "0x00010000, 128", "0x", 0},
         {"CreateEventW", "NULL, TRUE, FALSE, \"__QZ_KEYPAD_EVENT__\"", "0x", 0},
         {"CDialog::DoModal", "102", std::nullopt, 4000}}));
}

// Twelve copies are more than the eight searches spent on a copy that will not end, so a limit
// that counted successful kills too would leave copies running.
TEST(BootLaunchStartUp, EveryCopyIsTerminatedHoweverManyRun) {
    auto run = run_boot(
        kPrograms +
        "[[running]]\npath = '\\ResidentFlash\\Pelorin\\program\\Pelorin.exe'\ncount = 12\n");
    int navigators = 0;
    int primaries = 0;
    for (const auto& record : run.device().running_processes()) {
        navigators += record.exe_name == u"Pelorin.exe";
        primaries += record.exe_name == u"Aerivo.exe";
    }
    EXPECT_EQ(navigators, 0);
    EXPECT_EQ(primaries, 1);
}

} // namespace
