// The keypad driver pulsing its event or changing the event's data alone, the arrow keys
// and the caption's OK button, against what the supervisor and its dialog do with them.
// Once the menu is hidden the poll ticks come at 4220 ms and every 100 ms after; each waits
// 20 ms on the program, then 20 ms on the keypad event (5040 to 5060 ms for the tick at
// 5020 ms). A keypad press at 6000 ms shows the menu at 6040 ms.
#include "support/ScenarioRun.h"
#include "support/Sequence.h"

#include <gtest/gtest.h>

using testing_support::absent;
using testing_support::Expected;

namespace {

const std::string kActionWorld = R"(
[[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
window = { class = "AerivoMain", after_ms = 500 }
[[program]]
path = '\ResidentFlash\Pelorin\program\Pelorin.exe'
)";

const std::string kMenuPress = "[[keypad.press]]\nat_ms = 6000\ndata = 0x800000C6\nhold_ms = 50\n";

std::string keypad(const std::string& entry, trace::TimeMs at, const std::string& data,
                   const std::string& more = "") {
    return "[[keypad." + entry + "]]\nat_ms = " + std::to_string(at) + "\ndata = " + data + "\n" +
           more;
}

std::string key(trace::TimeMs at, const std::string& name) {
    return "[[key]]\nat_ms = " + std::to_string(at) + "\nkey = \"" + name + "\"\n";
}

struct ActionCase {
    const char* name;
    std::string scenario; // besides the world above
    trace::TimeMs from;
    trace::TimeMs to;
    std::vector<Expected> sequence; // entries with only a name: none from `from` on
};

// The two waits of a poll tick at `at`: on the program, then on the keypad event.
std::vector<Expected> tick(trace::TimeMs at, const std::string& keypad_wait) {
    return {{"WaitForSingleObject", "*, 20", "WAIT_TIMEOUT", at},
            {"WaitForSingleObject", "*, 20", keypad_wait, at + 20}};
}

std::vector<Expected> joined(std::initializer_list<std::vector<Expected>> parts) {
    std::vector<Expected> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<ActionCase> action_cases() {
    return {
        {"PulseDuringTheKeypadWait: the menu, and the event left reset",
         "time_limit_ms = 5500\n" + keypad("press", 5050, "0x800000C6", "pulse = true\n"), 5020,
         5160,
         joined({tick(5020, "WAIT_OBJECT_0"),
                 {{"keypad pulsed", "0x800000C6", std::nullopt, 5050},
                  {"GetEventData", std::nullopt, "0x800000C6", 5050},
                  {"ShowWindow", "*, SW_SHOW", std::nullopt, 5050},
                  {"SetTimer", "*, 2, 100, NULL", std::nullopt, 5050},
                  {"SetTimer", "*, 2, 10000, NULL", std::nullopt, 5050}},
                 tick(5120, "WAIT_TIMEOUT")})},
        {"PulseBetweenTheWaits: lost",
         "time_limit_ms = 5500\n" + keypad("press", 5080, "0x800000C6", "pulse = true\n"),
         5000,
         5500,
         {absent("GetEventData"), absent("ShowWindow")}},
        {"PulseDuringTheBootWait: the shell without a pause",
         "time_limit_ms = 2000\n" + keypad("press", 1000, "0x800000C6", "pulse = true\n"),
         0,
         1000,
         {{"WaitForSingleObject", "*, 3000", "WAIT_OBJECT_0", 0},
          {"EventModify", "*, EVENT_RESET", std::nullopt, 1000},
          {"CreateProcessW", "*explorer.exe*", std::nullopt, 1000},
          absent("Sleep")}},
        {"DataWithoutASignal: not acted on",
         "time_limit_ms = 5500\n" + keypad("data", 5000, "0x800000C6"),
         5000,
         5500,
         {absent("GetEventData"), absent("ShowWindow"), absent("keybd_event")}},
        {"DataDuringTheBootWait: the primary program all the same",
         "time_limit_ms = 3500\n" + keypad("data", 1000, "0x800000C6"),
         0,
         3000,
         {{"WaitForSingleObject", "*, 3000", "WAIT_TIMEOUT", 0},
          {"CreateProcessW", "*Aerivo.exe*", std::nullopt, 3000}}},
        // A code that means nothing leaves the event set; the data changed under it is read
        // at the next signalled wait.
        {"DataUnderASetEvent: read at the next tick",
         "time_limit_ms = 5500\n" + keypad("press", 5000, "0x00000001", "held = true\n") +
             keypad("data", 5070, "0x800000C6"),
         5020, 5160,
         joined({tick(5020, "WAIT_OBJECT_0"),
                 {{"GetEventData", std::nullopt, "0x00000001", 5040},
                  {"keypad data changed without a signal", "0x800000C6", std::nullopt, 5070}},
                 tick(5120, "WAIT_OBJECT_0"),
                 {{"GetEventData", std::nullopt, "0x800000C6", 5140},
                  {"ShowWindow", "*, SW_SHOW", std::nullopt, 5140}}})},
        {"CaptionOkOnTheMenu: the dialog ends with IDOK, no navigator",
         "time_limit_ms = 8000\n" + kMenuPress + "[[caption_ok]]\nat_ms = 7000\n",
         7000,
         8000,
         {{"caption OK button pressed", std::nullopt, std::nullopt, 7000},
          {"WM_COMMAND", "*, 1, BN_CLICKED, NULL", std::nullopt, 7000},
          {"EndDialog", "*, 1", "TRUE", 7000},
          {"WM_COMMAND", "*, 1000, BN_KILLFOCUS, *", std::nullopt, 7000},
          absent("CreateProcessW"),
          absent("EnableWindow")}},
        {"CaptionOkWhileHidden: the primary program's window has none",
         "time_limit_ms = 5500\n[[caption_ok]]\nat_ms = 5000\n",
         5000,
         5500,
         {{"caption OK button found no window in front with one", std::nullopt, std::nullopt, 5000},
          absent("WM_COMMAND"),
          absent("EndDialog")}},
        {"ArrowWhileHidden: to the primary program's window as an extended key",
         "time_limit_ms = 5500\n" + key(5000, "left"),
         5000,
         5500,
         {{"window got WM_KEYDOWN", "*, VK_LEFT, 0x4B, TRUE", std::nullopt, 5000},
          {"window got WM_KEYUP", "*, VK_LEFT, 0x4B, TRUE", std::nullopt, 5050}}},
        // The focus goes 1000, 1001, 1003 (1002 is disabled); the arrows are the dialog's,
        // not the buttons', and Enter then ends the dialog with IDOK, whichever button has
        // the focus.
        {"ArrowsThenEnterOnTheMenu: the focus moves, Enter is IDOK",
         "time_limit_ms = 8000\n" + kMenuPress + key(7000, "down") + key(7100, "down") +
             key(7200, "enter"),
         7000,
         7200,
         {{"WM_COMMAND", "*, 1000, BN_KILLFOCUS, *", std::nullopt, 7000},
          {"WM_SETFOCUS", std::nullopt, std::nullopt, 7000},
          {"WM_SETFOCUS", std::nullopt, std::nullopt, 7100},
          {"WM_COMMAND", "*, 1, BN_CLICKED, NULL", std::nullopt, 7200},
          {"EndDialog", "*, 1", "TRUE", 7200},
          {"WM_SETFOCUS", std::nullopt, std::nullopt, 7200},
          absent("WM_KEYDOWN"),
          absent("CreateProcessW")}},
    };
}

void PrintTo(const ActionCase& test, std::ostream* out) {
    *out << test.name;
}

class WorldAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(WorldAction, IsHandledAsTheSupervisorHandlesIt) {
    auto run = testing_support::run_scenario(GetParam().scenario + kActionWorld);
    EXPECT_TRUE(testing_support::matches_stretch(run.trace(), GetParam().from, GetParam().to,
                                                 GetParam().sequence));
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldAction, ::testing::ValuesIn(action_cases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find(':'));
                         });

TEST(WorldActionCaptionOk, WithNoWindowInFrontThatHasOneIsWarnedOf) {
    auto run = testing_support::run_scenario(
        "time_limit_ms = 5500\n[[caption_ok]]\nat_ms = 5000\n" + kActionWorld);
    EXPECT_EQ(run.session->world().warnings(),
              (std::vector<std::string>{
                  "the caption OK button at 5000 ms found no window in front with one"}));
}

// A tap on a control that is not shown names the texts (or the ids) of those that are, and
// the text it probably meant; with the menu hidden there is none.
TEST(WorldActionTap, OnAControlNotShownNamesThoseThatAre) {
    struct Miss {
        trace::TimeMs at;
        std::string target;
        std::string warning;
    };
    const Miss misses[] = {
        {7000, "text = \"abrechen\"",
         "the tap at 7000 ms found no control \"abrechen\" to tap; the texts of the system's "
         "controls shown then: \"Abbrechen\", \"Pelorini Starten\", \"Bluetooth\", \"Bildschirm "
         "sperren\", \"Ausschalten\"; did you mean \"Abbrechen\"?"},
        {7000, "control = 1010",
         "the tap at 7000 ms found no control 1010 to tap; the ids of the system's controls "
         "shown then: 1000, 1001, 1002, 1003, 1004"},
        {5000, "text = \"abrechen\"",
         "the tap at 5000 ms found no control \"abrechen\" to tap; no control of the system with "
         "a text was shown then"},
    };
    for (const Miss& miss : misses) {
        auto run = testing_support::run_scenario("time_limit_ms = 7500\n" + kMenuPress +
                                                 "[[tap]]\nat_ms = " + std::to_string(miss.at) +
                                                 "\n" + miss.target + "\n" + kActionWorld);
        EXPECT_EQ(run.session->world().warnings(), std::vector<std::string>{miss.warning});
    }
}

// Where the arrow keys leave the focus on the menu: in template order, over the disabled
// 1002, round at the ends.
TEST(WorldActionArrows, MoveTheMenusFocusInTemplateOrder) {
    struct Walk {
        std::vector<std::string> keys;
        std::uint32_t focus;
    };
    const Walk walks[] = {
        {{"down", "down"}, 1003},
        {{"right", "right", "right", "right"}, 1000},
        {{"up"}, 1004},
        {{"left", "left", "left"}, 1001},
    };
    for (const Walk& walk : walks) {
        std::string scenario = "time_limit_ms = 7900\n" + kMenuPress + kActionWorld;
        trace::TimeMs at = 7000;
        for (const std::string& name : walk.keys) {
            scenario += key(at, name);
            at += 100;
        }
        auto run = testing_support::run_scenario(scenario);
        const device::Window* focus =
            run.device().windows().windows().find(run.device().windows().focus());
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->id, walk.focus) << walk.keys.size() << " x " << walk.keys.front();
    }
}

} // namespace
