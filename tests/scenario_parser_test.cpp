/*
 * Checks how scenario text in TOML becomes a scenario, and what is reported when it cannot.
 * Mistakes stand in tables of text and expected message, which parameterized tests run one row at
 * a time through parse_scenario; scenarios that must load are written out in tests of their own
 * that look at the parsed fields. A refused scenario comes back as an empty optional with the
 * reason in the ScenarioError, while a doubtful one still loads and carries warnings. The tests on
 * bitmap files and on files beside the scenario first write temporary files, which must exist
 * before the parser runs, because it opens them while it reads [resources].
 */
#include "ScenarioParser.h"
#include "support/BmpFile.h"

#include "device/ResourceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

// One text that must be refused. Both tables of mistakes use this type, but they are compared
// differently: rows of kBadScenarios give the beginning of the message, rows of kMendedMistakes
// the message to its last character.
struct BadScenario {
    // Becomes the last part of the test's name, so it must be unique within its table and made
    // only of letters, digits and underscores, as GoogleTest demands.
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
    {"ProgramAtTheSupervisorsPath", "[[program]]\npath = '\\windows\\trelvane.EXE'\n",
     "f.toml:2:8: \"path\" is the supervisor's own image, \\Windows\\Trelvane.exe; no other "
     "program can be installed there"},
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
     "f.toml:1:11: \"program\" must be written as [[program]] tables"},
    {"CrashWithoutTime", "[[program]]\npath = '\\A.exe'\ncrashes = true\n",
     "f.toml:1:1: \"crashes\" needs \"exits_after_ms\", the time of the crash"},
    {"WindowRectShort",
     "[[program]]\npath = '\\A.exe'\nwindow = { class = \"A\", rect = [0, 0, 10] }\n",
     "f.toml:3:32: \"rect\" must be [x, y, width, height] in pixels, each 0 to 4096"},
    {"WindowLargerThanTheScreen",
     "[[program]]\npath = '\\A.exe'\nwindow = { class = \"A\", rect = [0, 0, 4096, 4096] }\n",
     "f.toml:3:32: \"rect\" is 4096 x 4096 pixels; a window may be at most as large as the screen, "
     "320 x 480"},
    {"TooManyProcessesAtBoot",
     "[[program]]\npath = '\\A.exe'\n[[running]]\npath = '\\A.exe'\ncount = 40\n"
     "[[running]]\npath = '\\A.exe'\ncount = 30\n",
     "f.toml:6:1: at most 64 processes may run at boot; with this entry there are 70"},
    {"TapWithoutPlace", "[[tap]]\nat_ms = 5\n",
     "f.toml:1:1: [[tap]] needs exactly one of x and y, control (an id) or text"},
    {"TapWithTwoPlaces", "[[tap]]\nat_ms = 5\ncontrol = 1000\ntext = \"Abbrechen\"\n",
     "f.toml:1:1: [[tap]] needs exactly one of x and y, control (an id) or text"},
    {"TapHalfAPoint", "[[tap]]\nat_ms = 5\nx = 3\n", "f.toml:1:1: [[tap]] needs both x and y"},
    {"TapOffTheScreen", "[[tap]]\nat_ms = 5\nx = 320\ny = 4\n",
     "f.toml:3:5: \"x\" must be between 0 and 319, not 320"},
    {"TapWithoutTime", "[[tap]]\nx = 3\ny = 4\n", "f.toml:1:1: [[tap]] needs at_ms"},
    {"UnknownKey", "[[key]]\nat_ms = 5\nkey = \"f13\"\n",
     "f.toml:3:7: \"key\" must be one of \"down\", \"enter\", \"escape\", \"left\", \"right\", "
     "\"space\", \"tab\", \"up\""},
    {"ExitOfUnknownProgram", "[[exit]]\nat_ms = 5\npath = '\\B.exe'\n",
     "f.toml:1:1: [[exit]] of \"\\B.exe\", which is not installed"},
    {"NulInPath", "[[program]]\npath = \"\\\\A.exe\\u0000.txt\"\n",
     "f.toml:2:8: \"path\" must not contain a NUL character"},
    {"NulInScreenshotFile", "[[screenshot]]\nat_ms = 5\nfile = \"a.png\\u0000b\"\n",
     "f.toml:3:8: \"file\" must not contain a NUL character"},
    // What the TOML library cannot be given is refused before it reads the text.
    {"LoneNonAsciiCharacter", "\xEF\xBB\xBB",
     "f.toml:1:1: the character U+FEFB may stand only in a string or a comment"},
    {"NonAsciiAfterAValue", "time_limit_ms = 5 \xC3\xA4\n",
     "f.toml:1:19: the character U+00E4 may stand only in a string or a comment"},
    {"NonAsciiKey", "\n  \xC3\xA4 = 1\n",
     "f.toml:2:3: the character U+00E4 may stand only in a string or a comment"},
    {"ControlCharacterInATableHeader", "[\x01keypad]\n",
     "f.toml:1:2: the control character U+0001 may not stand outside a string"},
    {"NonAsciiAfterALineEndingBackslash", "description = \"\"\"x\\\n  \xC3\xA4\"\"\"\n",
     "f.toml:2:3: a non-ASCII character may not come first after a line-ending backslash"},
    {"NotUtf8", "description = \"\xFF\"\n", "f.toml:1:16: the text is not valid UTF-8 here"},
    {"FaultOfAnotherCall", "[[faults.call]]\ncall = \"Sleep\"\n",
     "f.toml:2:8: \"call\" must be one of LoadBitmapW, LoadIconW, CreateCompatibleDC, SetTimer, "
     "WaitForSingleObject"},
    {"FaultWithoutCall", "[[faults.call]]\nargument = 3\n",
     "f.toml:1:1: [[faults.call]] needs call"},
    {"FaultAtOccurrenceZero", "[[faults.call]]\ncall = \"SetTimer\"\noccurrence = 0\n",
     "f.toml:3:14: \"occurrence\" must be between 1 and 4294967295, not 0"},
    {"EmptyFont", "font = \"\"\n", "f.toml:1:8: \"font\" must name a file"},
    {"PulseHeld", "[[keypad.press]]\nat_ms = 5\ndata = 1\npulse = true\nhold_ms = 20\n",
     "f.toml:5:11: [[keypad.press]] cannot have both pulse and hold_ms: a pulse leaves the event "
     "reset at once"},
    {"PulseAndHeld", "[[keypad.press]]\nat_ms = 5\ndata = 1\npulse = true\nheld = true\n",
     "f.toml:5:8: [[keypad.press]] cannot have both pulse and held: a pulse leaves the event "
     "reset at once"},
    {"HeldWithAHold", "[[keypad.press]]\nat_ms = 5\ndata = 1\nhold_ms = 20\nheld = true\n",
     "f.toml:5:8: [[keypad.press]] cannot have both held and hold_ms: a held key is never let "
     "go"},
    {"PulseNotABoolean", "[[keypad.press]]\nat_ms = 5\ndata = 1\npulse = 1\n",
     "f.toml:4:9: \"pulse\" must be true or false"},
    {"KeypadDataWithoutData", "[[keypad.data]]\nat_ms = 5\n",
     "f.toml:1:1: [[keypad.data]] needs data"},
    {"KeypadDataHeld", "[[keypad.data]]\nat_ms = 5\ndata = 1\nhold_ms = 3\n",
     "f.toml:4:1: unknown key \"hold_ms\" in [[keypad.data]]"},
    {"KeypadDataWithoutDriver", "[keypad]\ndriver = false\n[[keypad.data]]\nat_ms = 1\ndata = 2\n",
     "f.toml:1:1: keys need the keypad driver; remove them or set driver = true"},
    {"CaptionOkWithoutTime", "[[caption_ok]]\n", "f.toml:1:1: [[caption_ok]] needs at_ms"},
    {"CaptionOkAtAWindow", "[[caption_ok]]\nat_ms = 5\nclass = \"Dialog\"\n",
     "f.toml:3:1: unknown key \"class\" in [[caption_ok]]"},
    {"ResourcesOfAnotherKind", "[resources]\nicon.128 = \"a.ico\"\n",
     "f.toml:2:1: unknown key \"icon\" in [resources]"},
    {"BitmapByName", "[resources]\nbitmap.cancel = \"a.bmp\"\n",
     "f.toml:2:8: \"bitmap.cancel\": a bitmap id is a number from 1 to 65535"},
    {"BitmapIdTooLarge", "[resources]\nbitmap.65536 = \"a.bmp\"\n",
     "f.toml:2:8: \"bitmap.65536\": a bitmap id is a number from 1 to 65535"},
    {"BitmapNotAFileName", "[resources]\nbitmap.141 = 3\n",
     "f.toml:2:14: \"bitmap.141\" must name a .bmp file"},
    {"BitmapsNotATable", "[resources]\nbitmap = \"a.bmp\"\n",
     "f.toml:2:10: \"bitmap\" must be a table of bitmap ids and .bmp files, as in bitmap.141 = "
     "\"wide.bmp\""},
    {"BitmapFileMissing", "[resources]\nbitmap.141 = \"/nonexistent/wide.bmp\"\n",
     "f.toml:2:14: \"bitmap.141\": /nonexistent/wide.bmp cannot open the file"},
    {"RemoveNotAList", "[resources]\nremove = \"bitmap.141\"\n",
     "f.toml:2:10: \"remove\" must be a list of resources, each \"bitmap.ID\" or \"icon.ID\""},
    {"RemoveADialog", "[resources]\nremove = [\"bitmap.141\", \"dialog.102\"]\n",
     "f.toml:2:25: \"remove\" holds resources, each \"bitmap.ID\" or \"icon.ID\" with an id from "
     "1 to 65535"},
    {"RemoveBitmapZero", "[resources]\nremove = [\"bitmap.0\"]\n",
     "f.toml:2:11: \"remove\" holds resources, each \"bitmap.ID\" or \"icon.ID\" with an id from "
     "1 to 65535"},
};

// Mistakes whose message says the mend: the name nearest to a misspelt one, the quotes a
// path with backslashes needs. The whole message, so that no hint is given where none fits.
const BadScenario kMendedMistakes[] = {
    {"MisspeltSection", "[[expects]]\ncall = \"A\"\n",
     "f.toml:1:3: unknown key \"expects\" in the scenario; did you mean \"expect\"?"},
    {"MisspeltTable", "[keypd]\ndriver = false\n",
     "f.toml:1:2: unknown key \"keypd\" in the scenario; did you mean \"keypad\"?"},
    {"TimeWithoutItsUnit", "time_limit = 3000\n",
     "f.toml:1:1: unknown key \"time_limit\" in the scenario; did you mean \"time_limit_ms\"?"},
    {"MisspeltKeyInATable", "[[program]]\npath = '\\A.exe'\nexit_after_ms = 5\n",
     "f.toml:3:1: unknown key \"exit_after_ms\" in [[program]]; did you mean "
     "\"exits_after_ms\"?"},
    {"KeyNameInAnotherCase", "[[key]]\nat_ms = 5\nkey = \"Enterr\"\n",
     "f.toml:3:7: \"key\" must be one of \"down\", \"enter\", \"escape\", \"left\", \"right\", "
     "\"space\", \"tab\", \"up\"; did you mean \"enter\"?"},
    {"MisspeltMessage", "[[send]]\nat_ms = 5\nclass = \"Dialog\"\nmessage = \"WM_COMAND\"\n",
     "f.toml:4:11: \"message\" must be a message's name (WM_COMMAND, ...) or its number, not "
     "\"WM_COMAND\"; did you mean WM_COMMAND?"},
    {"MisspeltFaultCall", "[[faults.call]]\ncall = \"SetTimers\"\n",
     "f.toml:2:8: \"call\" must be one of LoadBitmapW, LoadIconW, CreateCompatibleDC, SetTimer, "
     "WaitForSingleObject; did you mean SetTimer?"},
    {"MisspeltResource", "[resources]\nbitmaps.141 = \"a.bmp\"\n",
     "f.toml:2:1: unknown key \"bitmaps\" in [resources]; did you mean \"bitmap\"?"},
    {"MisspeltExpectation", "[[expect]]\ncal = \"A\"\n",
     "f.toml:2:1: unknown key \"cal\" in [[expect]]; did you mean \"call\"?"},
    {"NothingNear", "[[tap]]\nat_ms = 5\nx = 1\ny = 1\nfinger = 2\n",
     "f.toml:5:1: unknown key \"finger\" in [[tap]]"},
    {"PathInDoubleQuotes", "[[program]]\npath = \"\\SDMMC\\A.exe\"\n",
     "f.toml:2:10: Error while parsing string: unknown escape sequence '\\S'; in double quotes a "
     "backslash starts an escape: write a path in single quotes, as in path = "
     "'\\Windows\\explorer.exe'"},
};

// Holds no state. It is a suite of its own because its rows need the exact comparison below, which
// a row of kBadScenarios need not pass: UnknownTopLevelKey there leaves out the hint that
// TimeWithoutItsUnit here spells out.
class MendedMistake : public ::testing::TestWithParam<BadScenario> {};

// Equality, not a prefix, is what makes NothingNear useful: a hint added after "finger" would
// lengthen the message and fail the row.
TEST_P(MendedMistake, SaysTheMend) {
    emulator::ScenarioError error;
    EXPECT_FALSE(emulator::parse_scenario(GetParam().text, "f.toml", &error).has_value());
    EXPECT_EQ(error.message, GetParam().message);
}

// The lambda names each case after its row, so a failure reads
// Cases/MendedMistake.SaysTheMend/NothingNear instead of ending in a bare index.
INSTANTIATE_TEST_SUITE_P(Cases, MendedMistake, ::testing::ValuesIn(kMendedMistakes),
                         [](const auto& info) { return std::string(info.param.name); });

// A scenario that must load, with the single warning it gives or none. Times of 20 and 6 ms are
// both under 100 and are warned of; 5000 with a tap at 50 is not, as one time is large. A limit of
// 2000 ms falls within the 3000 ms boot wait and is warned of even with a key at 2500, since that
// key comes after the run has ended; a key at 150 before a limit of 400 silences it.
struct TimesInSeconds {
    const char* name;
    // Must be valid in every other respect, because the test stops at a scenario that does not
    // parse before it looks at the warnings.
    const char* text;
    const char* warning; // the whole warning; nullptr: none
};

// Times that look written in seconds are warned of; a short run that a key or a fault ends
// early, and a scenario whose only small times are holds, are not.
const TimesInSeconds kTimesInSeconds[] = {
    {"EveryTimeSmall", "time_limit_ms = 20\n[[tap]]\nat_ms = 6\nx = 1\ny = 1\n",
     "f.toml:1:17: every time in the scenario is under 100 ms, the largest 20 ms; times are in "
     "milliseconds: were they written in seconds? (20 s is 20000)"},
    {"EverySmallTimeInAnExpectation", "[[expect]]\ncall = \"Sleep\"\nat_ms = 4\n",
     "f.toml:3:9: every time in the scenario is under 100 ms, the largest 4 ms; times are in "
     "milliseconds: were they written in seconds? (4 s is 4000)"},
    {"LimitWithinTheBootWait", "time_limit_ms = 2000\n",
     "f.toml:1:17: \"time_limit_ms\" ends the run at 2000 ms, within the boot's 3000 ms wait "
     "for a key, and no key comes before it: the supervisor starts no program; times are in "
     "milliseconds (2000 s is 2000000)"},
    {"KeyAfterTheLimit", "time_limit_ms = 2000\n[[keypad.press]]\nat_ms = 2500\ndata = 1\n",
     "f.toml:1:17: \"time_limit_ms\" ends the run at 2000 ms, within the boot's 3000 ms wait "
     "for a key, and no key comes before it: the supervisor starts no program; times are in "
     "milliseconds (2000 s is 2000000)"},
    {"KeyBeforeTheLimit", "time_limit_ms = 400\n[[keypad.press]]\nat_ms = 150\ndata = 1\n",
     nullptr},
    {"EventSetAtBoot", "time_limit_ms = 400\n[keypad]\ninitially_set = true\n", nullptr},
    {"WaitFails", "time_limit_ms = 400\n[[faults.call]]\ncall = \"WaitForSingleObject\"\n",
     nullptr},
    {"EventFails", "time_limit_ms = 400\n[faults]\nkeypad_event_fails = true\n", nullptr},
    {"OnlyHoldsSmall", "[[keypad.press]]\nat_ms = 0\ndata = 1\nhold_ms = 50\n", nullptr},
    {"SomeTimesSmall", "time_limit_ms = 5000\n[[tap]]\nat_ms = 50\nx = 1\ny = 1\n", nullptr},
};

// Kept apart from the suites of mistakes because these rows must parse: the doubt is reported in
// the scenario's warnings and not through the error.
class TimeInSeconds : public ::testing::TestWithParam<TimesInSeconds> {};

// The whole list of warnings is compared, so a second warning beside the expected one fails the
// row just as a missing one does.
TEST_P(TimeInSeconds, IsWarnedOf) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(GetParam().text, "f.toml", &error);
    // Has to be an ASSERT: the lines below reach into the optional, which is empty when parsing
    // failed. The parser's own message is printed to show why.
    ASSERT_TRUE(scenario.has_value()) << error.message;
    std::vector<std::string> expected;
    // A null pointer must not reach the std::string constructor, so a row without a warning leaves
    // the expected list empty.
    if (GetParam().warning)
        expected.push_back(GetParam().warning);
    EXPECT_EQ(scenario->warnings, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeInSeconds, ::testing::ValuesIn(kTimesInSeconds),
                         [](const auto& info) { return std::string(info.param.name); });

// The suite for kBadScenarios. Its test body and the instantiation that feeds it the table stand
// further down, after some of the ScenarioFile tests; without the instantiation no row would run.
class BadScenarioFile : public ::testing::TestWithParam<BadScenario> {};

// A .bmp file that a [resources] entry names is checked as the scenario loads, as the device
// would load it; the message names the place in the scenario and the file.
TEST(ScenarioFile, AReplacingBitmapMustBeOneTheDeviceLoads) {
    using testing_support::bmp_file;
    // The colour is the same at every position because the picture does not matter here; the cases
    // below spoil the headers or the length of the file.
    auto grey = [](int, int) { return device::Color{128, 128, 128}; };
    std::string good = bmp_file(4, 2, grey);
    // One byte short at the end, so both headers stay whole and still promise more data than the
    // file has.
    std::string truncated = good.substr(0, good.size() - 1);
    std::string compressed = good;
    // The file header takes 14 bytes, and the compression field lies 16 bytes into the info header
    // after it, so this is byte 30 of the file. The pixel data stays uncompressed; the field alone
    // must be enough for a refusal.
    compressed[14 + 16] = 1; // BI_RLE8
    std::string v5_header = good;
    // Byte 14 is the low byte of the info header's size field, and 124 is the size of a
    // BITMAPV5HEADER. The rest of the file is left as it was, so the declared size is the only
    // difference from the good bitmap.
    v5_header[14] = 124;
    // A file to write and what the parser must say of it. The first two rows fail at the \"BM\"
    // signature; the others begin like a bitmap and fail only when their contents are examined,
    // which is why their wording differs.
    struct BadBitmap {
        const char* file;
        std::string bytes;
        const char* problem;
    };
    const BadBitmap bad[] = {
        {"empty.bmp", "",
         "is not a .bmp file: it does not begin with a bitmap file header (\"BM\")"},
        {"png.bmp", "\x89PNG\r\n\x1a\n0123456789",
         "is not a .bmp file: it does not begin with a bitmap file header (\"BM\")"},
        {"truncated.bmp", truncated, "holds no bitmap the device loads"},
        {"compressed.bmp", compressed, "holds no bitmap the device loads"},
        {"v5.bmp", v5_header, "holds no bitmap the device loads"},
    };
    for (const BadBitmap& bitmap : bad) {
        // The file must be on disk before the scenario is parsed. The returned path goes into both
        // the scenario and the expected message.
        std::string path = testing_support::write_temporary_file(bitmap.file, bitmap.bytes);
        emulator::ScenarioError error;
        // The path stands in double quotes, where TOML takes a backslash as the start of an
        // escape, so the temporary folder's path must hold none. The value begins at column 14,
        // after \"bitmap.141 = \", which gives the 2:14 below.
        auto scenario = emulator::parse_scenario("[resources]\nbitmap.141 = \"" + path + "\"\n",
                                                 "f.toml", &error);
        EXPECT_FALSE(scenario.has_value()) << bitmap.file;
        // rfind with start 0 can match only at the beginning, so this asks whether the message
        // starts with the expected text; anything that follows the problem is left open.
        EXPECT_EQ(
            error.message.rfind("f.toml:2:14: \"bitmap.141\": " + path + " " + bitmap.problem, 0),
            0u)
            << error.message;
    }
    emulator::ScenarioError error;
    // A folder can be named like a file, and has its own message. Only the phrase is searched for,
    // since the path before it depends on the machine.
    EXPECT_FALSE(emulator::parse_scenario(
        "[resources]\nbitmap.141 = \"" + ::testing::TempDir() + "\"\n", "f.toml", &error));
    EXPECT_NE(error.message.find("is a folder, not a .bmp file"), std::string::npos)
        << error.message;
    // A device such as /dev/zero opens and never comes to an end, so it has to be refused by its
    // kind and not after an attempt to read it whole. The error object is used again, and the
    // exact comparison also shows that the earlier message was replaced.
    EXPECT_FALSE(
        emulator::parse_scenario("[resources]\nbitmap.141 = \"/dev/zero\"\n", "f.toml", &error));
    EXPECT_EQ(error.message, "f.toml:2:14: \"bitmap.141\": /dev/zero is not a regular file");
}

// The file names beside the scenario file; the bitmap is what the resources then hold, the
// bytes after the file header.
TEST(ScenarioFile, ResourcesAreReplacedFromFilesBesideTheScenarioAndRemoved) {
    std::string picture = testing_support::bmp_file(3, 5, [](int, int) {
        return device::Color{0, 0, 0};
    });
    // The name must match the one in the scenario below. The file stays in the temporary folder,
    // and the last part of this test needs it again.
    testing_support::write_temporary_file("tall.bmp", picture);
    // Written by the same helper and so into the same folder as the bitmap. The scenario gives the
    // bare name tall.bmp, which can be found only if it is looked up from the scenario's own
    // folder.
    std::string scenario_path = testing_support::write_temporary_file(
        "resources.toml",
        "[resources]\nbitmap.141 = \"tall.bmp\"\nremove = [\"bitmap.145\", \"icon.128\"]\n");
    emulator::ScenarioError error;
    // load_scenario_file is needed here instead of parse_scenario, because it knows the path from
    // which relative file names are resolved.
    auto scenario = emulator::load_scenario_file(scenario_path, &error);
    ASSERT_TRUE(scenario.has_value()) << error.message;
    // Checked with ASSERT before the first element is read, which would be out of bounds in an
    // empty list.
    ASSERT_EQ(scenario->resources.replaced.size(), 1u);
    EXPECT_EQ(scenario->resources.replaced[0].key,
              (device::ResourceKey{device::ResourceType::Bitmap, 141}));
    // A bitmap resource has no file header, so the first 14 bytes of the file must be gone and
    // everything after them unchanged. The data is copied into a string only to compare it with
    // the tail of the picture.
    EXPECT_EQ(std::string(scenario->resources.replaced[0].data.begin(),
                          scenario->resources.replaced[0].data.end()),
              picture.substr(14));
    // The order is that of the remove list. \"icon.128\" becomes a GroupIcon key, because in
    // Windows resources an icon's id belongs to the group, which in turn refers to the single
    // images.
    EXPECT_EQ(scenario->resources.removed,
              (std::vector<device::ResourceKey>{{device::ResourceType::Bitmap, 145},
                                                {device::ResourceType::GroupIcon, 128}}));

    // The file named here exists from the first half of the test, so the conflict is the only
    // thing wrong; otherwise the error would be about opening it.
    EXPECT_FALSE(emulator::parse_scenario("[resources]\nbitmap.141 = \"" + ::testing::TempDir() +
                                              "tall.bmp\"\nremove = [\"bitmap.141\"]\n",
                                          "f.toml", &error));
    // The place is the start of the whole remove list, column 10, and not the entry in it.
    EXPECT_EQ(error.message, "f.toml:3:10: bitmap 141 is both replaced and removed");
}

TEST(ScenarioFile, TheKeypadsPulsesAndDataChangesTheArrowsAndTheCaptionOkAreRead) {
    emulator::ScenarioError error;
    // Both data values have the top bit set and exceed the range of a signed 32-bit integer, so
    // they must be kept unsigned.
    auto scenario = emulator::parse_scenario(R"(
[[keypad.press]]
at_ms = 100
data = 0x800000C6
pulse = true
[[keypad.data]]
at_ms = 150
data = 0x8000007D
[[key]]
at_ms = 200
key = "up"
[[key]]
at_ms = 210
key = "enter"
[[caption_ok]]
at_ms = 300
)",
                                             "f.toml", &error);
    ASSERT_TRUE(scenario.has_value()) << error.message;
    ASSERT_EQ(scenario->keypad.presses.size(), 1u);
    EXPECT_TRUE(scenario->keypad.presses[0].pulse);
    // A pulse has no hold at all. The usual 100 ms must not be filled in, or the press would count
    // as both pulse and held for a time.
    EXPECT_FALSE(scenario->keypad.presses[0].hold.has_value());
    ASSERT_EQ(scenario->keypad.data_changes.size(), 1u);
    EXPECT_EQ(scenario->keypad.data_changes[0].at, 150u);
    EXPECT_EQ(scenario->keypad.data_changes[0].data, 0x8000007Du);
    ASSERT_EQ(scenario->keys.size(), 2u);
    // The key's name is turned into what a keyboard reports: VK_UP is 0x26 and its scan code 0x48.
    // Arrow keys share their scan codes with the numeric keypad and are told apart by the extended
    // flag, which the main Enter key does not have.
    EXPECT_EQ(scenario->keys[0].virtual_key, 0x26u);
    EXPECT_EQ(scenario->keys[0].scan_code, 0x48u);
    EXPECT_TRUE(scenario->keys[0].extended);
    EXPECT_FALSE(scenario->keys[1].extended);
    ASSERT_EQ(scenario->caption_ok_presses.size(), 1u);
    EXPECT_EQ(scenario->caption_ok_presses[0].at, 300u);
}

// Every row of kBadScenarios must give no scenario and an error that begins with the row's text.
TEST_P(BadScenarioFile, IsRejectedWithItsPlace) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(GetParam().text, "f.toml", &error);
    EXPECT_FALSE(scenario.has_value());
    // Comparing only the beginning lets a row stop early. Syntax gives just the place, as the
    // words after it come from the TOML library, and rows for misspelt keys need not repeat the
    // hint that kMendedMistakes checks.
    EXPECT_EQ(error.message.rfind(GetParam().message, 0), 0u) << error.message;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadScenarioFile, ::testing::ValuesIn(kBadScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioFile, AFullScenarioIsRead) {
    emulator::ScenarioError error;
    // In the raw string the backslashes reach TOML as typed, and the single quotes keep TOML from
    // reading them as escapes. The [[running]] path differs from the installed one in its letter
    // case and must still be found, since a running program that is not installed is refused.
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
[[faults.call]]
call = "WaitForSingleObject"
argument = 20
occurrence = 3
)",
                                             "full.toml", &error);
    ASSERT_TRUE(scenario.has_value()) << error.message;
    EXPECT_EQ(scenario->time_limit, 9000u);
    ASSERT_EQ(scenario->programs.size(), 1u);
    // A reference into the scenario, valid as long as the optional above is neither reassigned nor
    // destroyed.
    const auto& program = scenario->programs[0];
    EXPECT_EQ(program.path, u"\\SDMMC\\AerivoData\\Aerivo.exe");
    EXPECT_EQ(program.exits_after, 7000u);
    EXPECT_EQ(program.exit_code, 3u);
    EXPECT_TRUE(program.refuses_termination);
    EXPECT_TRUE(program.cannot_be_opened);
    ASSERT_TRUE(program.window.has_value());
    EXPECT_EQ(program.window->class_name, u"AerivoMain");
    EXPECT_EQ(program.window->after_start, 40u);
    // The four numbers are x, y, width and height. 400 + 80 = 480, so the window covers the lowest
    // strip of the 320 x 480 screen and ends exactly at its edge.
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
    // The switch keypad_event_fails is not kept as a flag of its own: it puts the name of the
    // keypad's event into the set of events that fail.
    EXPECT_EQ(scenario->faults.events_that_fail.count(u"__QZ_KEYPAD_EVENT__"), 1u);
    EXPECT_TRUE(scenario->faults.dialog_template_missing);
    ASSERT_EQ(scenario->faults.calls.size(), 1u);
    EXPECT_EQ(scenario->faults.calls[0].call, "WaitForSingleObject");
    EXPECT_EQ(scenario->faults.calls[0].argument, 20);
    EXPECT_EQ(scenario->faults.calls[0].occurrence, 3u);
    ASSERT_EQ(scenario->taps.size(), 2u);
    // The first tap names its control by id and the second gives a point. These are two of the
    // ways to place a tap, of which an entry must use exactly one.
    EXPECT_EQ(scenario->taps[0].control_id, 1003u);
    EXPECT_EQ(scenario->taps[0].hold, 30u);
    EXPECT_EQ(scenario->taps[1].point, (device::Point{12, 34}));
    ASSERT_EQ(scenario->keys.size(), 1u);
    // 0x09 is VK_TAB. Shift is kept beside the key and does not change its code.
    EXPECT_EQ(scenario->keys[0].virtual_key, 0x09u);
    EXPECT_TRUE(scenario->keys[0].shift);
    ASSERT_EQ(scenario->exits.size(), 1u);
    EXPECT_EQ(scenario->exits[0].at, 500u);
    EXPECT_TRUE(scenario->exits[0].crash);
}

// A key is let go after 100 ms unless the scenario gives its hold or says it is never let go.
TEST(ScenarioFile, AKeypadPressIsHeldFor100MsUnlessTheScenarioSaysOtherwise) {
    emulator::ScenarioError error;
    // The presses are written as an array of inline tables, which in TOML means the same as
    // repeated [[keypad.press]] headers and must fill the same list.
    auto scenario = emulator::parse_scenario(R"(
[keypad]
press = [{ at_ms = 10, data = 1 }, { at_ms = 20, data = 1, hold_ms = 30 },
         { at_ms = 30, data = 1, held = true }]
)",
                                             "f.toml", &error);
    ASSERT_TRUE(scenario.has_value()) << error.message;
    ASSERT_EQ(scenario->keypad.presses.size(), 3u);
    EXPECT_EQ(scenario->keypad.presses[0].hold, 100u);
    EXPECT_EQ(scenario->keypad.presses[1].hold, 30u);
    // An empty hold means that no release is planned. It must stay distinct from a missing
    // hold_ms, which the first press shows becoming 100.
    EXPECT_FALSE(scenario->keypad.presses[2].hold.has_value());
}

TEST(ScenarioFile, TextOutsideAsciiIsReadInStringsAndComments) {
    emulator::ScenarioError error;
    // The text opens with the byte order mark EF BB BF, which is accepted at the start of a file.
    // EF BB BB, the letter U+FEFB, differs from it in the last byte alone; it is allowed here
    // within a comment and a string, while the row LoneNonAsciiCharacter refuses it outside them.
    auto scenario = emulator::parse_scenario(
        "\xEF\xBB\xBF# Gr\xC3\xB6\xC3\x9F\xC3\xA9 \xEF\xBB\xBB\n"
        "description = \"\"\"Men\xC3\xBC \"\" \\\"\n\xEF\xBB\xBB \\\n  zu\"\"\"  # \xC3\xA4\n"
        "[[tap]]\nat_ms = 5\ntext = 'Bildschirm entspe. \xE2\x80\x94 \xC3\xA4'\n",
        "f.toml", &error);
    ASSERT_TRUE(scenario.has_value()) << error.message;
    // Two quotes in a row do not close a string opened with three, and \\\" yields a plain quote.
    // The backslash at the end of the line swallows the line break and the indent, so the letter,
    // its space and \"zu\" end up on one line.
    EXPECT_EQ(scenario->description, "Men\xC3\xBC \"\" \"\n\xEF\xBB\xBB zu");
    ASSERT_EQ(scenario->taps.size(), 1u);
    // The control's text is held as UTF-16, so the three bytes E2 80 94 become the single unit
    // 2014 and C3 A4 becomes 00E4.
    EXPECT_EQ(scenario->taps[0].control_text, u"Bildschirm entspe. \u2014 \u00E4");
}

// Each list has its most; one entry more is refused at that entry.
TEST(ScenarioFile, ListsAreBounded) {
    // A list, written as one entry to repeat, with its bound. The messages spell the bounds out as
    // numbers while most comes from ScenarioLimits, so changing a limit means changing the text
    // here as well.
    struct List {
        // Must end with a line break, since the copies are joined directly and the line breaks are
        // counted to find the place of the error. \"{}\" is replaced by the entry's index.
        const char* entry;
        std::size_t most;
        std::string message_after_place;
    };
    const List lists[] = {
        {"[[program]]\npath = '\\P{}.exe'\n", emulator::ScenarioLimits::kPrograms,
         "at most 256 [[program]] entries may stand in a scenario"},
        {"[[screenshot]]\nat_ms = 1\nfile = 's.png'\n", emulator::ScenarioLimits::kScreenshots,
         "at most 1000 [[screenshot]] entries may stand in a scenario"},
        {"[[tap]]\nat_ms = 1\nx = 1\ny = 1\n", emulator::ScenarioLimits::kEntriesOfAKind,
         "at most 100000 [[tap]] entries may stand in a scenario"},
    };
    for (const List& list : lists) {
        std::string text;
        std::string entry = list.entry;
        // Runs up to and including most, which makes one entry too many.
        for (std::size_t i = 0; i <= list.most; ++i) {
            std::string numbered = entry;
            // Programs need a different path each, or the second would be refused as installed
            // twice before the bound was reached. The other entries have no placeholder and are
            // repeated unchanged.
            if (auto at = numbered.find("{}"); at != std::string::npos)
                numbered.replace(at, 2, std::to_string(i));
            text += numbered;
        }
        emulator::ScenarioError error;
        EXPECT_FALSE(emulator::parse_scenario(text, "f.toml", &error).has_value());
        // The refused entry follows most complete ones, so it starts at most times the lines of an
        // entry, plus 1. For programs that is 256 * 2 + 1 = 513, for screenshots 1000 * 3 + 1 =
        // 3001.
        const std::size_t lines_per_entry = std::count(entry.begin(), entry.end(), '\n');
        EXPECT_EQ(error.message, "f.toml:" + std::to_string(list.most * lines_per_entry + 1) +
                                     ":1: " + list.message_after_place);
    }
}

TEST(ScenarioFile, TheBuiltInDefaultIsValid) {
    emulator::ScenarioError error;
    // The built-in text goes through the same parser as a user's file, with kDefaultScenarioName
    // standing where the file name would be in messages.
    auto scenario = emulator::parse_scenario(emulator::default_scenario_text(),
                                             emulator::kDefaultScenarioName, &error);
    ASSERT_TRUE(scenario.has_value()) << error.message;
    ASSERT_EQ(scenario->running.size(), 1u);
    EXPECT_EQ(scenario->running[0].count, 2);
    // The default must not trip the checks on times either, or every run with it would begin with
    // a warning.
    EXPECT_TRUE(scenario->warnings.empty());
}

TEST(ScenarioFile, AMissingFileIsNamed) {
    emulator::ScenarioError error;
    EXPECT_FALSE(emulator::load_scenario_file("/nonexistent/s.toml", &error).has_value());
    // There is no line or column, because no text was read. The end of the message is the system's
    // own wording for a file that does not exist, so this comparison depends on the platform and
    // its language.
    EXPECT_EQ(error.message, "/nonexistent/s.toml: cannot open the scenario file: No such file or "
                             "directory");
}

} // namespace
