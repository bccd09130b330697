// A scenario's expectations checked against its run: each form met and not met, with what a
// failure says happened instead, and the mistakes in writing them.
#include "ExpectationChecker.h"
#include "HandleLabels.h"
#include "ScenarioParser.h"
#include "Session.h"
#include "support/StandInFont.h"

#include "platform/host/SystemHost.h"

#include <gtest/gtest.h>

namespace {

// The menu shown at 6040 ms, the back key at 8000 ms: the supervisor exits with 27 at 8050 ms.
const std::string kBackKey = R"(
time_limit_ms = 20000
[[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
window = { class = "AerivoMain", after_ms = 500 }
[[program]]
path = '\ResidentFlash\Pelorin\program\Pelorin.exe'
[[running]]
path = '\ResidentFlash\Pelorin\program\Pelorin.exe'
[keypad]
press = [
  { at_ms = 6000, data = 0x800000C6, hold_ms = 50 },
  { at_ms = 8000, data = 0x8000007D, hold_ms = 50 },
]
)";

// Runs the scenario from start to end in a session of its own and returns the expectations that
// were not met. A text that does not parse gives an empty list as well, which would look like
// success; ADD_FAILURE marks the test as failed in that case, so a caller that wants no failures
// cannot pass by mistake.
std::vector<emulator::ExpectationFailure> check(const std::string& toml) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(toml, "t.toml", &error);
    if (!scenario) {
        ADD_FAILURE() << error.message;
        return {};
    }
    emulator::Session session(*scenario, device::ClockMode::Virtual,
                              &testing_support::stand_in_font());
    // Declared before the checker because the lambda below holds it by reference: locals are
    // destroyed in reverse order, so the labels last as long as the checker does. They turn
    // handles into words, which lets a row expect "EndDialog(dialog, 2)" instead of a handle's
    // number.
    emulator::HandleLabels labels(session.device());
    emulator::ExpectationChecker checker(
        session.device(), scenario->expectations,
        emulator::ValueText([&](const trace::Value& handle) { return labels.label(handle); }));
    // The checker learns what happens by being one of the session's sinks, so it has to be added
    // before run(); added later, it would have missed the entries.
    session.add_sink(&checker);
    platform::SystemRun run = session.run();
    // finish() comes after the run and before failures() is read. It gets the exit code when the
    // run ended with an exit, 27 for kBackKey, and nullopt otherwise, for example at the time
    // limit. That keeps a supervisor that is still running apart from one that exited with code 0.
    checker.finish(run.outcome == platform::RunOutcome::Exited ? std::optional(run.exit_code)
                                                               : std::nullopt);
    return checker.failures();
}

// One expectation and the verdict wanted for it. When found is nullptr the test returns before it
// reads entry, so entry has a meaning only in rows that expect a failure.
struct ExpectationCase {
    const char* name;
    std::string expect; // the [[expect]] table's keys
    const char* found;  // what a failure says happened; nullptr: the expectation is met
    const char* entry;  // a line among the nearest entries it shows, if any
};

// These rows are checked against the run of kBackKey, so their numbers come from its timeline: the
// press at 8000 ms, held for 50 ms, leads to EndDialog and exit code 27 at 8050 ms. Several rows
// form pairs around one value: keybd_event is called twice, so count = 2 is met and count = 1
// reports "found 2 matches"; at 6040 ms the dialog is in front, at 6039 ms still AerivoMain.
// Whoever changes the key times has to go through the rows again.
std::vector<ExpectationCase> expectation_cases() {
    // Paths are read twice: the compiler makes one backslash of two, and TOML's single-quoted
    // strings then keep that backslash as it stands.
    return {
        {"CallInAWindow",
         "call = \"ShowWindow\"\nargs = { hWnd = \"dialog\", nCmdShow = \"SW_SHOW\" }\n"
         "from_ms = 6000\nto_ms = 6100\ncount = 1",
         nullptr, nullptr},
        {"CallAtAnotherTime",
         "call = \"ShowWindow\"\nargs = { nCmdShow = \"SW_SHOW\" }\nat_ms = 6000",
         "found none; the nearest of that name", "6040 ms  ShowWindow(dialog, SW_SHOW) = FALSE"},
        {"CallWithOtherArguments", "call = \"EndDialog\"\nargs = { nResult = 3 }",
         "found none; the nearest of that name", "8050 ms  EndDialog(dialog, 2) = TRUE"},
        {"CallNeverMade", "call = \"TerminateProcessW\"",
         "found none; nothing of that name happened in the run; did you mean TerminateProcess?",
         nullptr},
        {"CallWithoutItsW", "call = \"CreateProcess\"", "did you mean CreateProcessW?", nullptr},
        {"CallByNoNearName", "call = \"FormatDisk\"",
         "found none; nothing of that name happened in the run", nullptr},
        {"MessageMisspelt", "message = \"WM_DRAWITM\"", "did you mean WM_DRAWITEM?", nullptr},
        {"MessageKnownToThePlatformOnly", "message = \"WM_MOUSEACTIVAT\"",
         "did you mean WM_MOUSEACTIVATE?", nullptr},
        {"CallCounted", "call = \"keybd_event\"\ncount = 2", nullptr, nullptr},
        {"CallCountedWrongly", "call = \"keybd_event\"\ncount = 1", "found 2 matches",
         "8040 ms  keybd_event(0x1B, 0x81, 0, 0)"},
        {"CallAtLeast", "call = \"GetEventData\"\nat_least = 2", nullptr, nullptr},
        {"CallAbsent",
         "call = \"CreateProcessW\"\nargs = { pszImageName = \"*Pelorin.exe\" }\n"
         "count = 0",
         nullptr, nullptr},
        {"CallNotAbsent", "call = \"EndDialog\"\ncount = 0", "found 1 match",
         "8050 ms  EndDialog(dialog, 2) = TRUE"},
        {"ResultAndError", "call = \"Process32Next\"\nresult = false\nerror = 18", nullptr,
         nullptr},
        {"OtherError", "call = \"Process32Next\"\nerror = 6", "found none", "Process32Next("},
        {"ResultByText", "call = \"WaitForSingleObject\"\nresult = \"WAIT_TIMEOUT\"\nat_ms = 0",
         nullptr, nullptr},
        {"FieldOfAnOutParameter",
         "call = \"CreateProcessW\"\nargs = { \"pProcInfo.hProcess\" = \"Aerivo.exe pid *\" }",
         nullptr, nullptr},
        {"Message",
         "message = \"WM_COMMAND\"\nargs = { wID = 2, wNotifyCode = \"BN_CLICKED\" }\n"
         "at_ms = 8050",
         nullptr, nullptr},
        {"OutputLine", "output = \"sz = Pelorin.exe; exe = Pelorin.exe; pid = *\"\nat_ms = 0",
         nullptr, nullptr},
        {"OutputNeverWritten", "output = \"*Aerivo*\"", "nothing of that name happened", nullptr},
        {"WorldEvent", "world = \"keypad_pressed\"\ncount = 2", nullptr, nullptr},
        {"InOrder",
         "in_order = [{ call = \"CreateProcessW\" }, { message = \"WM_INITDIALOG\" }, "
         "{ call = \"EndDialog\", args = { nResult = 2 } }]",
         nullptr, nullptr},
        {"OutOfOrder", "in_order = [{ call = \"EndDialog\" }, { call = \"CreateProcessW\" }]",
         "entry 2 of 2 matched only before entry 1, first at 3000 ms",
         "8050 ms  EndDialog(dialog, 2) = TRUE"},
        {"OrderNeverComplete",
         "in_order = [{ call = \"EndDialog\" }, { call = \"Sleep\", args = { dwMilliseconds = 7 } "
         "}]",
         "entry 2 of 2 never matched", "EndDialog(dialog, 2)"},
        {"OrderStepMisspelt",
         "in_order = [{ call = \"EndDialog\" }, { world = \"keypad_presed\" }]",
         "entry 2 of 2 never matched; did you mean keypad_pressed?", nullptr},
        {"ProcessRunning",
         "at_ms = 5000\nprocess = '\\SDMMC\\AerivoData\\Aerivo.exe'\nrunning = true\n"
         "instances = 1",
         nullptr, nullptr},
        {"ProcessEndedAtBoot",
         "at_ms = 5000\nprocess = '\\ResidentFlash\\Pelorin\\program\\Pelorin.exe'\n"
         "running = true",
         "0 processes of it running; the last to end ended "
         "with exit code 0",
         nullptr},
        {"ProcessNeverStarted",
         "at_ms = 2000\nprocess = '\\SDMMC\\AerivoData\\Aerivo.exe'\n"
         "running = true",
         "no process of it had started", nullptr},
        // Read once everything due at 6040 ms has happened: the menu is in front by then.
        {"FrontAfterWhatHappensAtThatTime", "at_ms = 6040\nfront = \"Dialog\"", nullptr, nullptr},
        {"FrontBefore", "at_ms = 6039\nfront = \"Dialog\"", "in front: AerivoMain", nullptr},
        {"ControlEnabledAndShown", "at_ms = 6100\ncontrol = 1003\nenabled = true\nvisible = true",
         nullptr, nullptr},
        {"WindowNotDisabled", "at_ms = 6100\nwindow = \"AerivoMain\"\nenabled = false",
         "it was enabled, shown", nullptr},
        {"ControlMissing", "at_ms = 2000\ncontrol = 1003\nvisible = true",
         "no control with that id was on the system's windows", nullptr},
        {"ScreenOn", "at_ms = 7000\nscreen = \"on\"", nullptr, nullptr},
        {"ScreenNotOff", "at_ms = 7000\nscreen = \"off\"", "the screen was on", nullptr},
        {"EventWithData",
         "at_ms = 6010\nevent = \"__QZ_KEYPAD_EVENT__\"\nset = true\ndata = 0x800000C6", nullptr,
         nullptr},
        {"EventReset", "at_ms = 6060\nevent = \"__QZ_KEYPAD_EVENT__\"\nset = true",
         "it was not set, data 0x800000C6", nullptr},
        {"EventMissing", "at_ms = 10\nevent = \"__NoSuchEvent__\"\nset = true",
         "no event of that name existed", nullptr},
        {"PixelOfAnotherColour", "at_ms = 7000\npixel = [160, 240]\ncolour = \"#FFFFFF\"",
         "it was #C8C8C8", nullptr},
        {"StateAfterTheEnd", "at_ms = 30000\nscreen = \"on\"",
         "the run ended at 8050 ms, before that time", nullptr},
        {"SupervisorExits", "supervisor = \"exited\"\nexit_code = 27\nat_ms = 8050", nullptr,
         nullptr},
        {"SupervisorExitsOtherwise", "supervisor = \"exited\"\nexit_code = 0",
         "the supervisor exited with code 27 at 8050 ms", nullptr},
        {"SupervisorNotRunning", "supervisor = \"running\"",
         "the supervisor exited with code 27 at 8050 ms", nullptr},
    };
}

// GoogleTest puts the instantiation's prefix before the suite's name, so the rows run as
// Forms/Expectations, while the plain TEST(Expectations, ...) cases further down form a suite
// without a parameter.
class Expectations : public ::testing::TestWithParam<ExpectationCase> {};

TEST_P(Expectations, AreMetOrSayWhatHappened) {
    const ExpectationCase& c = GetParam();
    auto failures = check(kBackKey + "[[expect]]\n" + c.expect + "\n");
    if (!c.found) {
        // Reports whatever was found for an expectation that should have been met, which tells
        // more than a comparison with an empty list would.
        for (const auto& failure : failures)
            ADD_FAILURE() << failure.summary << ": " << failure.found;
        return;
    }
    // An assertion that ends the test, since failures[0] is read below and does not exist in an
    // empty list.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].line, 15); // the [[expect]] after the 14 lines of kBackKey
    EXPECT_NE(failures[0].found.find(c.found), std::string::npos) << failures[0].found;
    if (c.entry) {
        // The entries are joined, one to a line, so that the wanted one may stand anywhere among
        // them. The row's text need only be a part of an entry, as "Process32Next(" is.
        std::string entries;
        for (const std::string& entry : failures[0].entries)
            entries += entry + "\n";
        EXPECT_NE(entries.find(c.entry), std::string::npos) << entries;
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each of them
// once, so a new row needs a name of its own without spaces.
INSTANTIATE_TEST_SUITE_P(Forms, Expectations, ::testing::ValuesIn(expectation_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Wildcard expectations side by side: each counts the entries of its own kind whose names
// match, however many others look at the same names.
TEST(Expectations, WildcardsCountTheirOwnKindAndNames) {
    // Six expectations on one run, of which the fourth alone must fail: "*_event" matches the two
    // calls of keybd_event, not three. The second one, a message, must count 0 although calls of a
    // matching name were made. The question mark in "Create?rocess*" stands for the single letter
    // P.
    auto failures = check(kBackKey + "[[expect]]\ncall = \"keybd_*\"\ncount = 2\n"
                                     "[[expect]]\nmessage = \"keybd_*\"\ncount = 0\n"
                                     "[[expect]]\ncall = \"End*\"\ncount = 1\n"
                                     "[[expect]]\ncall = \"*_event\"\ncount = 3\n"
                                     "[[expect]]\nworld = \"keypad_*\"\ncount = 4\n"
                                     "[[expect]]\nin_order = [{ call = \"Create?rocess*\" }, "
                                     "{ message = \"WM_INIT*\" }, { call = \"End*\" }]\n");
    ASSERT_EQ(failures.size(), 1u);
    // Each of the first three tables takes three lines, so the fourth begins at 15 + 3 * 3 = 24.
    EXPECT_EQ(failures[0].line, 24); // call = "*_event", count = 3
    EXPECT_NE(failures[0].found.find("found 2 matches"), std::string::npos) << failures[0].found;
}

// Takes the checksum from the message of a failed expectation and puts it into the same
// expectation for a second run, which must then pass. This holds only if two runs of one scenario
// draw the same pixels in the region.
TEST(Expectations, ARegionChecksumReportedIsTheOneThatPasses) {
    // The region is given as x, y, width and height: 21, 16, 239, 45 reaches to 260 and 61, the
    // edges of control 1003 that framework_test.cpp expects.
    auto failures = check(kBackKey + "[[expect]]\nat_ms = 7000\nregion = [21, 16, 239, 45]\n"
                                     "checksum = \"0x00000000\"\n");
    ASSERT_EQ(failures.size(), 1u);
    const std::string& found = failures[0].found;
    // rfind() with position 0 can match only at the very start, so this tests for a prefix.
    ASSERT_EQ(found.rfind("its checksum was 0x", 0), 0u) << found;
    // The last ten characters are "0x" and eight hexadecimal digits. This relies on the checksum
    // being the end of the message.
    std::string checksum = found.substr(found.size() - 10);
    EXPECT_TRUE(check(kBackKey +
                      "[[expect]]\nat_ms = 7000\nregion = [21, 16, 239, 45]\n"
                      "checksum = \"" +
                      checksum + "\"\n")
                    .empty());
}

TEST(Expectations, AStillRunningSupervisorAtTheTimeLimit) {
    std::string short_run = kBackKey;
    // The first "20000" in the text is the time limit. With 7000 ms the run stops before the back
    // key at 8000 ms, so nothing makes the supervisor exit and finish() gets nullopt.
    short_run.replace(short_run.find("20000"), 5, "7000");
    EXPECT_TRUE(check(short_run + "[[expect]]\nsupervisor = \"running\"\n").empty());
}

// One faulty table and a part of the message it must be refused with. Where that part begins with
// "t.toml:", the line and column are checked too.
struct BadExpectation {
    const char* name;
    const char* expect;
    const char* error;
};

const BadExpectation kBadExpectations[] = {
    {"Empty", "", "t.toml:2:1: [[expect]] needs what to expect"},
    {"TwoThings", "call = \"A\"\nmessage = \"B\"",
     "expects one thing; it has both call and message"},
    {"AtAndWindow", "call = \"A\"\nat_ms = 5\nfrom_ms = 3",
     "takes at_ms or from_ms and to_ms, not both"},
    {"WindowBackwards", "call = \"A\"\nfrom_ms = 10\nto_ms = 5",
     "\"from_ms\" must not be later than \"to_ms\""},
    {"CountAndAtLeast", "call = \"A\"\ncount = 1\nat_least = 2",
     "takes count or at_least, not both"},
    {"ArgumentOfNoType", "call = \"A\"\nargs = { x = 1.5 }",
     "t.toml:4:14: \"x\" must be a number, true or false, or a text"},
    {"OutputWithArgs", "output = \"x\"\nargs = { a = 1 }", "an output line has no \"args\""},
    {"WorldWithResult", "world = \"screen\"\nresult = 1",
     "only calls and messages have a \"result\""},
    {"UnknownKey", "call = \"A\"\nbogus = 1", "t.toml:4:1: unknown key \"bogus\" in [[expect]]"},
    {"OrderOfOne", "in_order = [{ call = \"A\" }]", "must be a list of at least two entries"},
    {"OrderStepUnknownKey", "in_order = [{ call = \"A\" }, { call = \"B\", at_ms = 3 }]",
     "unknown key \"at_ms\" in an entry of \"in_order\""},
    {"StateWithoutTime", "process = '\\a.exe'\nrunning = true",
     "is read at one time: it needs at_ms"},
    {"StateWithNothingToCheck", "at_ms = 1\nwindow = \"A\"", "needs enabled or visible"},
    {"PixelOffTheScreen", "at_ms = 1\npixel = [320, 0]\ncolour = \"#000000\"",
     "\"pixel\" must be [x, y], a point of the 320 x 480 screen"},
    {"RegionOffTheScreen", "at_ms = 1\nregion = [300, 0, 30, 10]\nchecksum = \"0x00000000\"",
     "\"region\" must be [x, y, width, height], a region of the 320 x 480 screen"},
    {"ColourByName", "at_ms = 1\npixel = [0, 0]\ncolour = \"white\"",
     "\"colour\" must be written \"#RRGGBB\""},
    {"ChecksumMissing", "at_ms = 1\nregion = [0, 0, 1, 1]", "needs \"checksum\""},
    {"ScreenDimmed", "at_ms = 1\nscreen = \"dim\"", "\"screen\" must be one of \"off\", \"on\""},
    {"RunningWithACode", "supervisor = \"running\"\nexit_code = 1", "has no exit_code or time"},
};

class BadExpectations : public ::testing::TestWithParam<BadExpectation> {};

// These texts are refused while they are parsed, so no session is made and no program runs.
TEST_P(BadExpectations, AreRejectedWithTheirPlace) {
    emulator::ScenarioError error;
    std::string toml = std::string("\n[[expect]]\n") + GetParam().expect + "\n";
    EXPECT_FALSE(emulator::parse_scenario(toml, "t.toml", &error));
    // The message is compared in part, which leaves room for a position or further words around
    // the text the row gives.
    EXPECT_NE(error.message.find(GetParam().error), std::string::npos) << error.message;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadExpectations, ::testing::ValuesIn(kBadExpectations),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
