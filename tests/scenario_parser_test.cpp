#include "ScenarioParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

struct BadScenario {
    const char* name;
    const char* text;
    const char* message; // the whole message, with the place
};

const BadScenario kBadScenarios[] = {
    {"Syntax", "time_limit_ms = = 3\n", "f.toml:1:17: "},
    {"UnknownTopLevelKey", "time_limit = 3000\n",
     "f.toml:1:1: unknown key \"time_limit\" in the scenario"},
    {"UnknownProgramKey", "[[program]]\npath = '\\A.exe'\nexit_after_ms = 5\n",
     "f.toml:3:1: unknown key \"exit_after_ms\" in [[program]]"},
    {"WrongType", "[[program]]\npath = '\\A.exe'\nexits_after_ms = \"soon\"\n",
     "f.toml:3:18: \"exits_after_ms\" must be an integer"},
    {"NegativeTime", "[keypad]\n[[keypad.press]]\nat_ms = -5\ndata = 1\n",
     "f.toml:3:9: \"at_ms\" must be between 0 and 31536000000, not -5"},
    {"DataTooWide", "[keypad]\n[[keypad.press]]\nat_ms = 5\ndata = 0x1FFFFFFFF\n",
     "f.toml:4:8: \"data\" must be between 0 and 4294967295, not 8589934591"},
    {"MissingPath", "[[program]]\nexit_code = 1\n", "f.toml:1:1: [[program]] needs path"},
    {"RelativePath", "[[program]]\npath = 'A.exe'\n",
     "f.toml:2:8: \"path\" must be a device path starting with a backslash, not \"A.exe\""},
    {"RunningNotInstalled", "[[running]]\npath = '\\B.exe'\n",
     "f.toml:1:1: running program \"\\B.exe\" is not installed; add a [[program]] with that path"},
    {"InstalledTwice", "[[program]]\npath = '\\A.exe'\n[[program]]\npath = '\\a.EXE'\n",
     "f.toml:3:1: program \"\\a.EXE\" is installed twice"},
    {"BadResetMode", "[keypad]\nreset = \"sometimes\"\n",
     "f.toml:2:9: \"reset\" must be one of \"automatic\", \"manual\""},
    {"ZeroCount", "[[program]]\npath = '\\A.exe'\n[[running]]\npath = '\\A.exe'\ncount = 0\n",
     "f.toml:5:9: \"count\" must be between 1 and 64, not 0"},
    {"KeysWithoutDriver", "[keypad]\ndriver = false\n[[keypad.press]]\nat_ms = 1\ndata = 2\n",
     "f.toml:1:1: keys need the keypad driver; remove them or set driver = true"},
    {"ProgramNotATableArray", "program = 3\n",
     "f.toml:1:11: \"program\" must be written as [[\"program\"]] tables"},
    {"CrashWithoutTime", "[[program]]\npath = '\\A.exe'\ncrashes = true\n",
     "f.toml:1:1: \"crashes\" needs \"exits_after_ms\", the time of the crash"},
    {"WindowRectShort",
     "[[program]]\npath = '\\A.exe'\nwindow = { class = \"A\", rect = [0, 0, 10] }\n",
     "f.toml:3:32: \"rect\" must be [x, y, width, height] in pixels"},
    {"TapWithoutPlace", "[[tap]]\nat_ms = 5\n",
     "f.toml:1:1: [[tap]] needs exactly one of x and y, control (an id) or text"},
    {"TapWithTwoPlaces", "[[tap]]\nat_ms = 5\ncontrol = 1000\ntext = \"Abbrechen\"\n",
     "f.toml:1:1: [[tap]] needs exactly one of x and y, control (an id) or text"},
    {"TapHalfAPoint", "[[tap]]\nat_ms = 5\nx = 3\n", "f.toml:1:1: [[tap]] needs both x and y"},
    {"TapWithoutTime", "[[tap]]\nx = 3\ny = 4\n", "f.toml:1:1: [[tap]] needs at_ms"},
    {"UnknownKey", "[[key]]\nat_ms = 5\nkey = \"f13\"\n",
     "f.toml:3:7: \"key\" must be one of \"enter\", \"escape\", \"space\", \"tab\""},
    {"ExitOfUnknownProgram", "[[exit]]\nat_ms = 5\npath = '\\B.exe'\n",
     "f.toml:1:1: [[exit]] of \"\\B.exe\", which is not installed"},
    {"NulInPath", "[[program]]\npath = \"\\\\A.exe\\u0000.txt\"\n",
     "f.toml:2:8: \"path\" must not contain a NUL character"},
    {"NulInScreenshotFile", "[[screenshot]]\nat_ms = 5\nfile = \"a.png\\u0000b\"\n",
     "f.toml:3:8: \"file\" must not contain a NUL character"},
};

class BadScenarioFile : public ::testing::TestWithParam<BadScenario> {};

TEST_P(BadScenarioFile, IsRejectedWithItsPlace) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(GetParam().text, "f.toml", &error);
    EXPECT_FALSE(scenario.has_value());
    EXPECT_EQ(error.message.rfind(GetParam().message, 0), 0u) << error.message;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadScenarioFile, ::testing::ValuesIn(kBadScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioFile, AFullScenarioIsRead) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(R"(
description = "all of it"
time_limit_ms = 9000
[[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
exits_after_ms = 7000
exit_code = 3
refuses_termination = true
cannot_be_opened = true
crashes = true
window = { class = "AerivoMain", title = "Karte", after_ms = 40, rect = [0, 400, 320, 80] }
[[running]]
path = '\sdmmc\aeriVoData\Aerivo.exe'
count = 3
[keypad]
reset = "automatic"
initially_set = true
[[keypad.press]]
at_ms = 100
data = 0x8000007D
hold_ms = 20
[[tap]]
at_ms = 200
control = 1003
hold_ms = 30
[[tap]]
at_ms = 300
x = 12
y = 34
[[key]]
at_ms = 400
key = "tab"
shift = true
[[exit]]
at_ms = 500
path = '\SDMMC\AerivoData\Aerivo.exe'
crash = true
[faults]
snapshot_fails = true
first_entry_fails = true
keypad_event_fails = true
dialog_template_missing = true
)",
                                             "full.toml", &error);
    ASSERT_TRUE(scenario.has_value()) << error.message;
    EXPECT_EQ(scenario->time_limit, 9000u);
    ASSERT_EQ(scenario->programs.size(), 1u);
    const auto& program = scenario->programs[0];
    EXPECT_EQ(program.path, u"\\SDMMC\\AerivoData\\Aerivo.exe");
    EXPECT_EQ(program.exits_after, 7000u);
    EXPECT_EQ(program.exit_code, 3u);
    EXPECT_TRUE(program.refuses_termination);
    EXPECT_TRUE(program.cannot_be_opened);
    ASSERT_TRUE(program.window.has_value());
    EXPECT_EQ(program.window->class_name, u"AerivoMain");
    EXPECT_EQ(program.window->after_start, 40u);
    EXPECT_EQ(program.window->rect, (device::Rect{0, 400, 320, 80}));
    EXPECT_TRUE(program.crashes);
    ASSERT_EQ(scenario->running.size(), 1u);
    EXPECT_EQ(scenario->running[0].count, 3);
    EXPECT_EQ(scenario->keypad.reset_mode, device::ResetMode::Automatic);
    EXPECT_TRUE(scenario->keypad.initially_set);
    ASSERT_EQ(scenario->keypad.presses.size(), 1u);
    EXPECT_EQ(scenario->keypad.presses[0].data, 0x8000007Du);
    EXPECT_EQ(scenario->keypad.presses[0].hold, 20u);
    EXPECT_TRUE(scenario->faults.snapshot_fails);
    EXPECT_TRUE(scenario->faults.first_entry_fails);
    EXPECT_EQ(scenario->faults.events_that_fail.count(u"__QZ_KEYPAD_EVENT__"), 1u);
    EXPECT_TRUE(scenario->faults.dialog_template_missing);
    ASSERT_EQ(scenario->taps.size(), 2u);
    EXPECT_EQ(scenario->taps[0].control_id, 1003u);
    EXPECT_EQ(scenario->taps[0].hold, 30u);
    EXPECT_EQ(scenario->taps[1].point, (device::Point{12, 34}));
    ASSERT_EQ(scenario->keys.size(), 1u);
    EXPECT_EQ(scenario->keys[0].virtual_key, 0x09u);
    EXPECT_TRUE(scenario->keys[0].shift);
    ASSERT_EQ(scenario->exits.size(), 1u);
    EXPECT_EQ(scenario->exits[0].at, 500u);
    EXPECT_TRUE(scenario->exits[0].crash);
}

TEST(ScenarioFile, TheBuiltInDefaultIsValid) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(emulator::default_scenario_text(),
                                             emulator::kDefaultScenarioName, &error);
    ASSERT_TRUE(scenario.has_value()) << error.message;
    ASSERT_EQ(scenario->running.size(), 1u);
    EXPECT_EQ(scenario->running[0].count, 2);
}

TEST(ScenarioFile, AMissingFileIsNamed) {
    emulator::ScenarioError error;
    EXPECT_FALSE(emulator::load_scenario_file("/nonexistent/s.toml", &error).has_value());
    EXPECT_EQ(error.message, "/nonexistent/s.toml: cannot open the scenario file");
}

} // namespace
