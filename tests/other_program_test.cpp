// Another program acting on the system's windows ([[send]], [[activate]]) while the menu is
// shown (from 6040 ms): what the dialog does with a command or an activation from elsewhere.
#include "support/ScenarioRun.h"
#include "support/Sequence.h"

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::absent;
using testing_support::Expected;

namespace {

// This piece has to open each scenario: time_limit_ms is a top-level key and would belong to a
// table if it came after a table header. The raw string lets the path keep single backslashes. The
// limit of 8000 ms leaves room after the stretch the tests look at, which ends at 7900.
const std::string kMenuByKeypad = R"(
time_limit_ms = 8000
[[program]]
path = '\ResidentFlash\Pelorin\program\Pelorin.exe'
[keypad]
press = [{ at_ms = 6000, data = 0x800000C6, hold_ms = 50 }]
)";

// The window class given here is the one the PrimaryActivated case names in its [[activate]]
// table, so the two must change together.
const std::string kPrimaryAlone = R"(
[[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
window = { class = "AerivoMain", after_ms = 500 }
)";

// The same program as above but with no window line, for the case where the dialog finds no window
// to act on.
const std::string kPrimaryWithoutWindow = R"(
[[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
)";

// The time is the start of the stretches compared below, and by then the menu is up. The closing
// newline lets another table follow directly.
std::string send(const std::string& what) {
    return "[[send]]\nat_ms = 7000\n" + what + "\n";
}

struct OtherCase {
    // The part before the colon becomes the test's name, so it must be unique and hold only
    // letters, digits and underscores; the rest is a note for the reader.
    const char* name;
    std::string scenario;
    std::vector<Expected> sequence; // from 7000 ms; entries with only a name: none from then on
};

// A WM_COMMAND with wparam 1002 has 0 in its high word, which is BN_CLICKED, so the dialog sees it
// as a click on button 1002. In the activation case timer 2 is set at 7000 for 100 ms; its tick at
// 7100 plus the 20 ms wait gives the 7120 of the entries that follow.
std::vector<OtherCase> other_cases() {
    return {
        {"BluetoothCommand: only the menu hidden",
         kMenuByKeypad + kPrimaryAlone +
             send("class = \"Dialog\"\nmessage = \"WM_COMMAND\"\nwparam = 1002"),
         {{"WM_COMMAND", "*, 1002, BN_CLICKED, *", std::nullopt, 7000},
          {"ShowWindow", "*, SW_HIDE", std::nullopt, 7000},
          {"WM_COMMAND", "*, 1000, BN_KILLFOCUS, *", std::nullopt, 7000},
          absent("EnableWindow"),
          absent("SetForegroundWindow")}},
        {"LockWithoutPrimaryWindow: ignored",
         kMenuByKeypad + kPrimaryWithoutWindow +
             send("class = \"Dialog\"\nmessage = \"WM_COMMAND\"\nwparam = 1003"),
         {{"WM_COMMAND", "*, 1003, BN_CLICKED, *", std::nullopt, 7000},
          absent("EnableWindow"),
          absent("SetWindowTextW"),
          absent("LoadBitmapW"),
          absent("ShowWindow")}},
        {"ActivatedWhileShown: hidden 100 ms later",
         kMenuByKeypad + kPrimaryAlone +
             send("class = \"Dialog\"\nmessage = \"WM_ACTIVATE\"\nwparam = 1"),
         {{"WM_ACTIVATE", "*, WA_ACTIVE*", std::nullopt, 7000},
          {"SetTimer", "*, 2, 100, NULL", std::nullopt, 7000},
          // The hide tick waits 20 ms on the program first.
          {"SetTimer", "*, 1, 100, NULL", std::nullopt, 7120},
          {"ShowWindow", "*, SW_HIDE", std::nullopt, 7120},
          {"WM_ACTIVATE", "*, WA_INACTIVE*", std::nullopt, 7120}}},
        {"PrimaryActivated: the menu loses the activation",
         kMenuByKeypad + kPrimaryAlone + "[[activate]]\nat_ms = 7000\nclass = \"AerivoMain\"\n",
         {{"window activated by another program", std::nullopt, std::nullopt, 7000},
          {"WM_ACTIVATE", "*, WA_INACTIVE*", std::nullopt, 7000}}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OtherCase.
void PrintTo(const OtherCase& test, std::ostream* out) {
    *out << test.name;
}

class OtherProgramActs : public ::testing::TestWithParam<OtherCase> {};

// The stretch begins at 7000 so that starting up and the keypad press, which make calls of their
// own, stay out of the comparison.
TEST_P(OtherProgramActs, AndTheDialogAnswersAsItsPartsSay) {
    auto run = testing_support::run_scenario(GetParam().scenario);
    EXPECT_TRUE(testing_support::matches_stretch(run.trace(), 7000, 7900, GetParam().sequence));
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherProgramActs, ::testing::ValuesIn(other_cases()),
                         [](const auto& info) {
                             // GoogleTest refuses blanks and colons in a parameter's name.
                             // "LockWithoutPrimaryWindow: ignored" gives
                             // "LockWithoutPrimaryWindow"; a name without a colon is used whole,
                             // since find then returns npos.
                             std::string name = info.param.name;
                             return name.substr(0, name.find(':'));
                         });

// A command sent to the dialog ends it before any further message is handled: no tick after
// it starts the navigator, and the loop does not wait for a message that may never come.
struct EndCase {
    const char* name;
    std::string scenario;
    // Equal to the wparam sent, 1 for IDOK and 2 for IDCANCEL, and checked both as EndDialog's
    // argument and as what DoModal returns.
    std::int64_t result; // of DoModal
};

// In the first case the primary program exits at 7010, just 10 ms after the command, so a dialog
// still handling ticks would have a reason to start the navigator.
std::vector<EndCase> end_cases() {
    return {
        {"OkBeforeThePrimaryEnds: no navigator",
         kMenuByKeypad + kPrimaryAlone +
             send("class = \"Dialog\"\nmessage = \"WM_COMMAND\"\nwparam = 1") +
             "[[exit]]\nat_ms = 7010\npath = '\\SDMMC\\AerivoData\\Aerivo.exe'\n",
         1},
        {"CancelWithoutTimers: DoModal returns",
         kMenuByKeypad + kPrimaryAlone +
             send("class = \"Dialog\"\nmessage = \"WM_COMMAND\"\nwparam = 2") +
             "[[faults.call]]\ncall = \"SetTimer\"\n",
         2},
    };
}

void PrintTo(const EndCase& test, std::ostream* out) {
    *out << test.name;
}

class CommandFromElsewhere : public ::testing::TestWithParam<EndCase> {};

// The trace must show EndDialog at 7000 and neither a tick nor a new process up to 7900; the
// checks after it make sure that the modal loop really returned.
TEST_P(CommandFromElsewhere, EndsTheDialogAtOnce) {
    auto run = testing_support::run_scenario(GetParam().scenario);
    EXPECT_TRUE(testing_support::matches_stretch(
        run.trace(), 7000, 7900,
        {{"EndDialog", "*, " + std::to_string(GetParam().result), "TRUE", 7000},
         absent("WM_TIMER"),
         absent("CreateProcessW")}));
    auto modal = std::find_if(run.trace().begin(), run.trace().end(),
                              [](const auto& entry) { return entry.name == "CDialog::DoModal"; });
    // Must be an ASSERT, as the next line dereferences the iterator.
    ASSERT_NE(modal, run.trace().end());
    EXPECT_EQ(modal->result_text, std::to_string(GetParam().result));
    // A loop still waiting for a message would run into the 8000 ms limit and end with another
    // outcome.
    EXPECT_EQ(run.result.outcome, platform::RunOutcome::Exited);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandFromElsewhere, ::testing::ValuesIn(end_cases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find(':'));
                         });

} // namespace
