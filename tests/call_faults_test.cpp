// Platform calls failing on purpose ([[faults.call]]), against what the system does with
// each failure: a picture or icon that does not load, a memory context that cannot be made,
// a timer refused, a wait on a valid handle that fails. The menu comes at 6040 ms and a
// tap on it clicks at 7100 ms.
#include "support/ScenarioRun.h"
#include "support/Screen.h"
#include "support/Sequence.h"
#include "support/WorldPrograms.h"

#include <gtest/gtest.h>

using testing_support::absent;
using testing_support::Expected;

namespace {

const std::string kWorld = testing_support::kPrograms + R"([keypad]
press = [{ at_ms = 6000, data = 0x800000C6, hold_ms = 50 }]
)";

std::string fault(const std::string& call, const std::string& more = "") {
    return "[[faults.call]]\ncall = \"" + call + "\"\n" + more;
}

struct FaultCase {
    const char* name;
    std::string scenario; // besides the world above
    trace::TimeMs from;
    trace::TimeMs to;
    std::vector<Expected> sequence; // entries with only a name: none from `from` on
    // The faulted call, which fails every time it is made from `from` to `to`.
    std::string failing_call;
    std::string failure;
};

std::vector<FaultCase> fault_cases() {
    const std::string lock_tap = "[[tap]]\nat_ms = 7000\ncontrol = 1003\n";
    return {
        {"LockedPictureMissing: the lock goes on without its picture",
         "time_limit_ms = 8000\n" + lock_tap + fault("LoadBitmapW", "argument = 143\n"),
         7000,
         7900,
         {{"EnableWindow", "0x00080012, FALSE", "FALSE", 7100},
          {"SetWindowTextW", "*, \"Bildschirm entspe.\"", "TRUE", 7100},
          {"ShowWindow", "*, SW_HIDE", std::nullopt, 7100}},
         "LoadBitmapW",
         "NULL (error 8)"},
        {"IconMissing: the dialog is given no icon",
         "time_limit_ms = 5000\n" + fault("LoadIconW"),
         0,
         4100,
         {{"SendMessageW", "*, WM_SETICON, 0x00000001, 0x00000000", std::nullopt, 4000},
          {"SendMessageW", "*, WM_SETICON, 0x00000000, 0x00000000", std::nullopt, 4000}},
         "LoadIconW",
         "NULL (error 8)"},
        {"NoMemoryContext: the buttons are drawn without their pictures",
         "time_limit_ms = 5000\n" + fault("CreateCompatibleDC"),
         4000,
         4100,
         {absent("StretchBlt"), absent("DeleteDC")},
         "CreateCompatibleDC",
         "NULL (error 8)"},
        {"HideTimerRefused: the dialog stays up and never polls",
         "time_limit_ms = 8000\n" + fault("SetTimer", "argument = 2\n"),
         4000,
         8000,
         {absent("ShowWindow"), absent("WaitForSingleObject")},
         "SetTimer",
         "0 (error 8)"},
        {"EveryTickWaitFails: the program's end and the keypad go unseen",
         "time_limit_ms = 9000\n[[exit]]\nat_ms = 5000\npath = "
         "'\\SDMMC\\AerivoData\\Aerivo.exe'\n" +
             fault("WaitForSingleObject", "argument = 20\n"),
         4200,
         9000,
         {absent("CreateProcessW"), absent("ShowWindow")},
         "WaitForSingleObject",
         "WAIT_FAILED (error 5)"},
        // The 20 ms waits: the program's at the hide tick (4100), then at each poll tick
        // the program's and the keypad's; the second of them fails, at once.
        {"OneWaitFails: counted as a program still running, its end seen at the next tick",
         "[[exit]]\nat_ms = 4150\npath = '\\SDMMC\\AerivoData\\Aerivo.exe'\n" +
             fault("WaitForSingleObject", "argument = 20\noccurrence = 2\n"),
         4100,
         4400,
         {{"WaitForSingleObject", "*, 20", "WAIT_TIMEOUT", 4100},
          {"WaitForSingleObject", "*, 20", "WAIT_FAILED (error 5)", 4220},
          {"WaitForSingleObject", "*, 20", "WAIT_TIMEOUT", 4220},
          {"WaitForSingleObject", "*, 20", "WAIT_OBJECT_0", 4320},
          {"CreateProcessW", "*Pelorin.exe*", "TRUE", 4320}},
         "",
         ""},
    };
}

void PrintTo(const FaultCase& test, std::ostream* out) {
    *out << test.name;
}

class CallFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CallFault, IsHandledAsTheSystemHandlesThatFailure) {
    const FaultCase& test = GetParam();
    auto run = testing_support::run_scenario(test.scenario + kWorld);
    EXPECT_TRUE(testing_support::matches_stretch(run.trace(), test.from, test.to, test.sequence));
    if (test.failing_call.empty())
        return;
    int failed = 0;
    for (const auto& entry : testing_support::between(run.trace(), test.from, test.to)) {
        if (entry.name != test.failing_call)
            continue;
        EXPECT_EQ(entry.result_text.rfind(test.failure, 0), 0u)
            << entry.time << " ms: " << entry.name << " = " << entry.result_text;
        ++failed;
    }
    EXPECT_GT(failed, 0) << "no " << test.failing_call << " from " << test.from << " ms";
}

// The lock button keeps the open padlock when the closed one does not load.
TEST(CallFaultOnScreen, AFailedLoadKeepsTheEarlierPicture) {
    constexpr device::Color kNavy{0, 0, 128};
    constexpr device::Color kRed{255, 0, 0};
    auto run = testing_support::run_scenario(
        "time_limit_ms = 9100\n[[tap]]\nat_ms = 7000\ncontrol = 1003\n"
        "[keypad]\npress = [{ at_ms = 6000, data = 0x800000C6, hold_ms = 50 },\n"
        "         { at_ms = 9000, data = 0x800000C6, hold_ms = 50 }]\n" +
        fault("LoadBitmapW", "argument = 143\n") + kWorld.substr(0, kWorld.find("[keypad]")));
    device::Rect button = testing_support::control_rect(run.device(), 1003);
    device::Bitmap screen = run.device().windows().compose_screen();
    bool navy = false;
    bool red = false;
    for (int y = button.y + 2; y < button.bottom() - 2; ++y) {
        for (int x = button.x + 2; x < button.x + button.height - 2; ++x) {
            navy |= screen.pixel(x, y) == kNavy;
            red |= screen.pixel(x, y) == kRed;
        }
    }
    EXPECT_TRUE(navy) << "the open padlock";
    EXPECT_FALSE(red) << "the closed padlock";
}

INSTANTIATE_TEST_SUITE_P(Cases, CallFault, ::testing::ValuesIn(fault_cases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find(':'));
                         });

} // namespace
