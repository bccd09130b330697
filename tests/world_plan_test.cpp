/*
 * Checks the text formats in which a parsed scenario is handed on, the world plan and the list of
 * resource changes, and the timing helpers that go with the plan. Most tests are tables. The
 * scenario tables go from TOML through the parser and the plan builder to exact lines, and back
 * through the plan reader, which must give an equal plan. The tables of broken texts go straight
 * to the readers and check the line number and part of the message. The last two tests leave the
 * formats: one looks for acts planned too close to a boundary, the other runs a schedule on a
 * made-up clock.
 */
#include "PlanFromScenario.h"
#include "RealTimeMargins.h"
#include "ResourceChanges.h"
#include "ResourceChangesFromScenario.h"
#include "StorySchedule.h"
#include "WorldPlan.h"

#include "ScenarioParser.h"
#include "support/BmpFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace {

// Parses the TOML and builds its plan, reporting a failure of either step with that step's own
// message. The checks are EXPECT_ because gtest's ASSERT_ macros return without a value and so do
// not compile in a function that returns one.
world::WorldPlan plan_of(const std::string& toml) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(toml, "s.toml", &error);
    EXPECT_TRUE(scenario) << error.message;
    std::string refusal;
    auto plan = world::plan_from_scenario(*scenario, &refusal);
    EXPECT_TRUE(plan) << refusal;
    // A refused plan becomes an empty one here; the test has already failed by then, and the
    // refusal is in its output.
    return plan.value_or(world::WorldPlan{});
}

// The lines of the plan after the header and the time limit.
std::string body_of(const std::string& toml) {
    std::string text = world::format_plan(plan_of(toml));
    // The inner find gives the end of the header line, the outer one the end of the time limit.
    // With nothing after them, second + 1 equals the length of the text, which substr allows, and
    // the result is "" as the NoDrivers case expects.
    std::size_t second = text.find('\n', text.find('\n') + 1);
    return text.substr(second + 1);
}

// One scenario and its plan lines, used by two tests: one compares the text, the other reads it
// back. The name becomes part of the gtest name, so it must be unique and hold only letters and
// digits (or underscores), no spaces.
struct PlanCase {
    const char* name;
    const char* toml;
    const char* lines; // the plan after its first two lines, TABs written \t
};

// Fields are separated by tabs, and "-" stands for a value that is not there, such as the hold of
// a press with held = true. Some values change on the way: the rect [10, 20, 100, 50] is left,
// top, width and height and is written as edges, 10,20,110,70; "m.PNG" and "raw" become m.bmp and
// raw.bmp; key names become virtual key and scan code, so "down" gives 40 and 80 with a last field
// of 1 for an extended key. Cases switch off the drivers they do not test, as these add lines by
// default.
const PlanCase kPlanCases[] = {
    {"NothingButTheDrivers", "", "keypad\tmanual\t0\npower_off_handler\n"},
    {"NoDrivers", "keypad = { driver = false }\npower_off = { handler = false }\n", ""},
    {"ProgramWithWindowAndExit",
     "power_off = { handler = false }\nkeypad = { driver = false }\n[[program]]\n"
     "path = '\\SDMMC\\A.exe'\nexits_after_ms = 2000\nexit_code = 7\ncrashes = true\n"
     "window = { class = \"AMain\", title = \"A B\", after_ms = 5, rect = [10, 20, 100, 50] }\n",
     "program\t0\t\\SDMMC\\A.exe\t2000\t7\t1\tAMain\tA B\t5\t10,20,110,70\n"},
    {"ProgramWithoutWindow",
     "power_off = { handler = false }\nkeypad = { driver = false }\n[[program]]\n"
     "path = '\\B.exe'\n[[running]]\npath = '\\b.EXE'\ncount = 3\n",
     "program\t0\t\\B.exe\t-\t0\t0\t-\t-\t-\t-\nrunning\t\\b.EXE\t3\n"},
    {"KeypadAutomaticAndSet",
     "power_off = { handler = false }\n[keypad]\nreset = \"automatic\"\ninitially_set = true\n"
     "press = [{ at_ms = 10, data = 0xC6 }, { at_ms = 20, data = 0x800000C6, hold_ms = 5 }]\n",
     "keypad\tauto\t1\npress\t10\t0x000000C6\t100\npress\t20\t0x800000C6\t5\n"},
    {"TapsKeysExitsCaptures",
     "power_off = { handler = false }\nkeypad = { driver = false }\n"
     "[[program]]\npath = '\\A.exe'\n"
     "[[exit]]\nat_ms = 50\npath = '\\A.exe'\nexit_code = 4\n"
     "[[exit]]\nat_ms = 60\npath = '\\A.exe'\ncrash = true\n"
     "[[screenshot]]\nat_ms = 40\nfile = \"m.PNG\"\n"
     "[[screenshot]]\nat_ms = 40\nfile = \"raw\"\n"
     "[[key]]\nat_ms = 30\nkey = \"escape\"\nshift = true\n"
     "[[tap]]\nat_ms = 10\nx = 5\ny = 6\n"
     "[[tap]]\nat_ms = 11\nhold_ms = 0\ncontrol = 1003\n"
     "[[tap]]\nat_ms = 12\ntext = \"Pelorini Starten\"\n",
     "program\t0\t\\A.exe\t-\t0\t0\t-\t-\t-\t-\n"
     "tap\t10\t100\tpoint\t5\t6\ntap\t11\t0\tcontrol\t1003\ntap\t12\t100\ttext\tPelorini Starten\n"
     "key\t30\t50\t27\t1\t1\t0\ncapture\t40\tm.bmp\ncapture\t40\traw.bmp\n"
     "exit\t50\t\\A.exe\t4\t0\nexit\t60\t\\A.exe\t0\t1\n"},
    {"Faults",
     "power_off = { handler = false }\nkeypad = { driver = false }\n"
     "[faults]\nsnapshot_fails = true\nfirst_entry_fails = true\ndialog_template_missing = true\n"
     "keypad_event_fails = true\n"
     "[[faults.call]]\ncall = \"SetTimer\"\n"
     "[[faults.call]]\ncall = \"LoadBitmapW\"\nargument = 4294967295\noccurrence = 2\n",
     "fault\tsnapshot_fails\nfault\tfirst_entry_fails\nfault\tdialog_template_missing\n"
     "fault\tevent\t__QZ_KEYPAD_EVENT__\n"
     "fault\tcall\tSetTimer\t-\t-\nfault\tcall\tLoadBitmapW\t4294967295\t2\n"},
    {"ProgramFaults",
     "power_off = { handler = false }\nkeypad = { driver = false }\n"
     "[[program]]\npath = '\\SDMMC\\A.exe'\ncannot_be_opened = true\nrefuses_termination = true\n"
     "[[program]]\npath = '\\B.exe'\nfails_to_start = true\n",
     "program\t0\t\\SDMMC\\A.exe\t-\t0\t0\t-\t-\t-\t-\n"
     "program\t1\t\\B.exe\t-\t0\t0\t-\t-\t-\t-\n"
     "fault\tprogram\t\\SDMMC\\A.exe\tcannot_be_opened\n"
     "fault\tprogram\t\\SDMMC\\A.exe\trefuses_termination\n"
     "fault\tprogram\t\\B.exe\tfails_to_start\n"},
    // Pulses stand among the presses in their order, the data changes after them, as the
    // emulator's keypad driver schedules them.
    {"PulsesAndDataChanges",
     "power_off = { handler = false }\n"
     "[[keypad.data]]\nat_ms = 5\ndata = 0x8000007D\n"
     "[[keypad.press]]\nat_ms = 5\ndata = 0x800000C6\npulse = true\n"
     "[[keypad.press]]\nat_ms = 5\ndata = 2\nheld = true\n",
     "keypad\tmanual\t0\npulse\t5\t0x800000C6\npress\t5\t0x00000002\t-\n"
     "keypad_data\t5\t0x8000007D\n"},
    // At one time: taps, keys, the caption's button, sends, activations, captures, exits.
    {"OtherProgramsAndTheCaption",
     "power_off = { handler = false }\nkeypad = { driver = false }\n"
     "[[program]]\npath = '\\A.exe'\n"
     "[[exit]]\nat_ms = 9\npath = '\\A.exe'\n"
     "[[screenshot]]\nat_ms = 9\nfile = \"s.png\"\n"
     "[[activate]]\nat_ms = 9\nclass = \"AerivoMain\"\n"
     "[[send]]\nat_ms = 9\nclass = \"Dialog\"\nmessage = \"WM_COMMAND\"\nwparam = 1002\n"
     "[[send]]\nat_ms = 9\ncontrol = 1003\nmessage = 0xF5\nlparam = 0xFFFFFFFF\n"
     "[[caption_ok]]\nat_ms = 9\n"
     "[[key]]\nat_ms = 9\nkey = \"down\"\nhold_ms = 20\n"
     "[[tap]]\nat_ms = 9\ncontrol = 1000\n",
     "program\t0\t\\A.exe\t-\t0\t0\t-\t-\t-\t-\n"
     "tap\t9\t100\tcontrol\t1000\nkey\t9\t20\t40\t80\t0\t1\ncaption_ok\t9\n"
     "send\t9\tclass\tDialog\t273\t1002\t0\nsend\t9\tcontrol\t1003\t245\t0\t4294967295\n"
     "activate\t9\tAerivoMain\ncapture\t9\ts.bmp\nexit\t9\t\\A.exe\t0\t0\n"},
};

class PlanFromScenario : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanFromScenario, WritesTheLines) {
    EXPECT_EQ(body_of(GetParam().toml), GetParam().lines);
}

// The text comparison cannot show that the reader understands each field, nor does it see the time
// limit, which body_of cuts off. Here the whole plan is compared, so a field that is written but
// dropped or misplaced in reading makes the two differ.
TEST_P(PlanFromScenario, ReadsBackWhatWasWritten) {
    world::WorldPlan plan = plan_of(GetParam().toml);
    world::PlanError error;
    auto read = world::parse_plan(world::format_plan(plan), &error);
    ASSERT_TRUE(read) << error.line << ": " << error.what;
    EXPECT_EQ(*read, plan);
}

// The prefix makes these run as Scenarios/PlanFromScenario, which is why the plain TEST below may
// use the same suite name without the fixture.
INSTANTIATE_TEST_SUITE_P(Scenarios, PlanFromScenario, testing::ValuesIn(kPlanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlanFromScenario, DefaultScenarioStartsWithTheHeaderAndTimeLimit) {
    std::string text = world::format_plan(plan_of(std::string(emulator::default_scenario_text())));
    // rfind with position 0 can match only at the very start, so this tests for a prefix. The
    // version is written out as 3, so a new plan version has to be entered here and in the tables
    // of plan texts below.
    EXPECT_EQ(text.rfind("trelvane-world-plan\t3\ntime_limit\t60000\n", 0), 0u) << text;
    EXPECT_NE(text.find("running\t\\ResidentFlash\\Pelorin\\program\\Pelorin.exe\t2\n"),
              std::string::npos);
    EXPECT_NE(text.find("capture\t6500\ttrelvane-menu.bmp\n"), std::string::npos);
}

struct Refusal {
    const char* name;
    const char* toml;
    const char* message;
};

// A tab ends a field and a line break ends a line in the plan, so a text holding either could not
// be read back and is refused. The doubled backslash leaves \t or \n for the TOML parser, which
// turns it into the real character inside double quotes; paths stand in single quotes, where TOML
// leaves backslashes alone.
const Refusal kRefusals[] = {
    {"Font", "font = \"Device.ttf\"\n",
     "s.toml: the Wine world cannot have 'font' (the scenario's font file)"},
    {"TabInATitle",
     "[[program]]\npath = '\\A.exe'\nwindow = { class = \"A\", title = \"a\\tb\" }\n",
     "s.toml: the Wine world cannot have a tab or a line break in 'title' (program '\\A.exe')"},
    {"LineBreakInTapText", "[[tap]]\nat_ms = 5\ntext = \"a\\nb\"\n",
     "s.toml: the Wine world cannot have a tab or a line break in 'text' (tap at 5 ms)"},
};

class PlanRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(PlanRefusal, NamesWhatCannotBeHad) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(GetParam().toml, "s.toml", &error);
    // The scenario itself must be valid: the refusal has to come from building the plan, not from
    // the parser. The "s.toml" at the start of each message is the name given to the parser above.
    ASSERT_TRUE(scenario) << error.message;
    std::string refusal;
    EXPECT_FALSE(world::plan_from_scenario(*scenario, &refusal));
    EXPECT_EQ(refusal, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Features, PlanRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// [resources]: the bitmaps with the bytes the device loads (the .bmp file after its 14-byte
// header), then what is taken out, each resource once; the plan itself is as without them.
TEST(ResourceChangesFromScenario, ListBitmapsWithTheDevicesBytesThenWhatIsTakenOut) {
    // Two pixels of different colours, so the picture data is not uniform.
    std::string picture = testing_support::bmp_file(2, 1, [](int x, int) {
        return x ? device::Color{0x12, 0x34, 0x56} : device::Color{0xAB, 0xCD, 0xEF};
    });
    std::string path = testing_support::write_temporary_file("two.bmp", picture);
    // One bitmap is given by its full path and one by its bare file name, which is why the
    // scenario is written to a file and loaded from there instead of being parsed from a string.
    // bitmap.140 is listed twice on purpose.
    const std::string toml = "power_off = { handler = false }\nkeypad = { driver = false }\n"
                             "[resources]\nbitmap.141 = \"" +
                             path +
                             "\"\nbitmap.7 = \"two.bmp\"\n"
                             "remove = [\"bitmap.140\", \"icon.128\", \"bitmap.140\"]\n";
    emulator::ScenarioError error;
    std::string scenario_path = testing_support::write_temporary_file("changes.toml", toml);
    auto scenario = emulator::load_scenario_file(scenario_path, &error);
    ASSERT_TRUE(scenario) << error.message;
    std::string data;
    // Starts at 14 to skip the file header. The cast matters where char is signed: a byte 0xAB
    // would be widened to a negative int, print as ffffffab and be cut to "ff" by the three-byte
    // buffer. The digits are lower case because the reader refuses upper case.
    for (std::size_t i = 14; i < picture.size(); ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(picture[i]));
        data += hex;
    }
    // The first field is the header's own size, 40, as four little-endian bytes.
    EXPECT_EQ(data.substr(0, 8), "28000000") << "a BITMAPINFOHEADER comes first";
    std::vector<world::ResourceChange> changes = world::resource_changes_from_scenario(*scenario);
    // The numbers after the verb are the Windows resource type and the id: 2 is a bitmap, 14 an
    // icon group. 141 comes before 7, so the list is not in numeric order, and the doubled
    // bitmap.140 gives one line, since the reader refuses a resource that stands twice.
    EXPECT_EQ(world::format_resource_changes(changes),
              "trelvane-resource-changes\t1\nreplace\t2\t141\t" + data + "\nreplace\t2\t7\t" +
                  data + "\nremove\t2\t140\nremove\t14\t128\n");
    world::ResourceChangesError bad;
    EXPECT_EQ(world::parse_resource_changes(world::format_resource_changes(changes), &bad), changes)
        << bad.line << ": " << bad.what;

    std::string refusal;
    auto plan = world::plan_from_scenario(*scenario, &refusal);
    ASSERT_TRUE(plan) << refusal;
    // With both drivers off, nothing may follow the time limit: the replaced and removed resources
    // travel only in their own list.
    EXPECT_EQ(world::format_plan(*plan), "trelvane-world-plan\t" +
                                             std::to_string(world::kPlanVersion) +
                                             "\ntime_limit\t60000\n");
}

// Having no changes still gives the header line. An empty text would not do, as the reader refuses
// it (the Empty case below).
TEST(ResourceChangesFromScenario, NoneWithoutResources) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario("", "s.toml", &error);
    ASSERT_TRUE(scenario) << error.message;
    EXPECT_EQ(world::format_resource_changes(world::resource_changes_from_scenario(*scenario)),
              "trelvane-resource-changes\t1\n");
}

// A text the reader must refuse. Lines count from 1, and 0 means the text as a whole; what needs
// to be only a part of the message.
struct BadChanges {
    const char* name;
    const char* text;
    int line;
    const char* what;
};

// The field counts leave out the verb, so "replace 2 140" has 2 fields. In NoData the trailing tab
// makes an empty third field: the count is right and the check of the data has to catch it.
// UppercaseData names the pair at fault, 'AB', after accepting "00". In Twice a remove and a
// replace clash because type and id alone identify a resource, and the line named is that of the
// second.
const BadChanges kBadChanges[] = {
    {"Empty", "", 0, "the list is empty"},
    {"NoHeader", "remove\t2\t140\n", 1, "not a list of resource changes"},
    {"OtherVersion", "trelvane-resource-changes\t2\n", 1, "version 2 is not the version"},
    {"UnknownChange", "trelvane-resource-changes\t1\nadd\t2\t140\n", 2,
     "a change is remove or replace, not 'add'"},
    {"FieldMissing", "trelvane-resource-changes\t1\nreplace\t2\t140\n", 2,
     "'replace' needs 3 fields, not 2"},
    {"FieldTooMany", "trelvane-resource-changes\t1\nremove\t2\t140\t00\n", 2,
     "'remove' needs 2 fields, not 3"},
    {"IdZero", "trelvane-resource-changes\t1\nremove\t2\t0\n", 2,
     "the id must be a number from 1 to 65535, not '0'"},
    {"IdTooLarge", "trelvane-resource-changes\t1\nremove\t2\t65536\n", 2,
     "the id must be a number from 1 to 65535"},
    {"TypeNotANumber", "trelvane-resource-changes\t1\nremove\tbitmap\t1\n", 2,
     "the type must be a number"},
    {"OddData", "trelvane-resource-changes\t1\nreplace\t2\t1\t123\n", 2,
     "an even number of hex digits"},
    {"NoData", "trelvane-resource-changes\t1\nreplace\t2\t1\t\n", 2,
     "an even number of hex digits, at least two"},
    {"UppercaseData", "trelvane-resource-changes\t1\nreplace\t2\t1\t00AB\n", 2,
     "the data holds 'AB'"},
    {"Twice", "trelvane-resource-changes\t1\nremove\t2\t140\nreplace\t2\t140\t00\n", 3,
     "resource 140 of type 2 stands twice"},
};

class ResourceChangesReading : public testing::TestWithParam<BadChanges> {};

TEST_P(ResourceChangesReading, NamesTheLine) {
    world::ResourceChangesError error;
    EXPECT_FALSE(world::parse_resource_changes(GetParam().text, &error));
    EXPECT_EQ(error.line, GetParam().line);
    EXPECT_NE(error.what.find(GetParam().what), std::string::npos) << error.what;
}

INSTANTIATE_TEST_SUITE_P(BadChanges, ResourceChangesReading, testing::ValuesIn(kBadChanges),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadPlan {
    const char* name;
    const char* text;
    int line;
    const char* what;
};

// Several cases turn on what came before: press, pulse and keypad_data need a keypad line above
// them, an exit or a program's fault needs that program's line, and program indices must run 0, 1,
// 2 in order. BadNumber shows that a number must fill its field, since "5s" is not read as 5. The
// lparam in LparamTooSmall is one below the least 64-bit signed value. ActivateWithoutClass has
// its field, but an empty one, which is refused here though a tap's text may be empty.
const BadPlan kBadPlans[] = {
    {"Empty", "", 0, "the plan is empty"},
    {"NoHeader", "time_limit\t5\n", 1, "not a world plan"},
    {"OtherVersion", "trelvane-world-plan\t2\n", 1,
     "plan version 2 is not the version read here, 3"},
    {"UnknownDirective", "trelvane-world-plan\t3\nwind\t3\n", 2, "unknown directive 'wind'"},
    {"FieldMissing", "trelvane-world-plan\t3\nkeypad\tmanual\t0\npress\t1\t0x00000001\n", 3,
     "'press' needs 3 fields, not 2"},
    {"PressWithoutKeypad", "trelvane-world-plan\t3\npress\t1\t0x00000001\t-\n", 2,
     "a press needs a keypad line before it"},
    {"BadNumber", "trelvane-world-plan\t3\ntime_limit\t5s\n", 2, "time_limit must be a number"},
    {"BadData", "trelvane-world-plan\t3\nkeypad\tmanual\t0\npress\t1\t0x1\t-\n", 3,
     "data must be written 0xXXXXXXXX"},
    {"ExitOfUnknownProgram", "trelvane-world-plan\t3\nexit\t5\t\\A.exe\t0\t0\n", 2,
     "the exit of '\\A.exe', which has no program line before it"},
    {"IndexOutOfOrder", "trelvane-world-plan\t3\nprogram\t1\t\\A.exe\t-\t0\t0\t-\t-\t-\t-\n", 2,
     "program 1 stands where program 0 should"},
    {"UnknownFault", "trelvane-world-plan\t3\nfault\tdisk_full\n", 2,
     "a fault is snapshot_fails, first_entry_fails, dialog_template_missing, event, call or "
     "program, not 'disk_full'"},
    {"ProgramFaultOfUnknownProgram",
     "trelvane-world-plan\t3\nfault\tprogram\t\\A.exe\tfails_to_start\n", 2,
     "a fault of '\\A.exe', which has no program line before it"},
    {"UnknownProgramFault",
     "trelvane-world-plan\t3\nprogram\t0\t\\A.exe\t-\t0\t0\t-\t-\t-\t-\n"
     "fault\tprogram\t\\A.exe\tcrashes\n",
     3,
     "a program's fault is fails_to_start, cannot_be_opened or refuses_termination, not 'crashes'"},
    {"PulseWithoutKeypad", "trelvane-world-plan\t3\npulse\t1\t0x00000001\n", 2,
     "'pulse' needs a keypad line before it"},
    {"KeypadDataWithoutKeypad", "trelvane-world-plan\t3\nkeypad_data\t1\t0x00000001\n", 2,
     "'keypad_data' needs a keypad line before it"},
    {"KeyWithoutExtended", "trelvane-world-plan\t3\nkey\t1\t50\t27\t1\t0\n", 2,
     "'key' needs 6 fields, not 5"},
    {"SendToNothing", "trelvane-world-plan\t3\nsend\t1\tpid\t7\t273\t0\t0\n", 2,
     "a send goes to a class or a control, not 'pid'"},
    {"SendWithBadLparam", "trelvane-world-plan\t3\nsend\t1\tclass\tDialog\t273\t0\t--1\n", 2,
     "lparam must be a number"},
    {"LparamTooSmall",
     "trelvane-world-plan\t3\nsend\t1\tclass\tDialog\t273\t0\t-9223372036854775809\n", 2,
     "lparam is too large"},
    {"ActivateWithoutClass", "trelvane-world-plan\t3\nactivate\t1\t\n", 2,
     "an activation needs a window class"},
    {"OccurrenceZero", "trelvane-world-plan\t3\nfault\tcall\tSetTimer\t-\t0\n", 2,
     "the occurrence counts from 1"},
    {"CallFaultFieldMissing", "trelvane-world-plan\t3\nfault\tcall\tSetTimer\t-\n", 2,
     "'fault' needs 4 fields, not 3"},
    {"BadRect", "trelvane-world-plan\t3\nprogram\t0\t\\A.exe\t-\t0\t0\tA\t-\t0\t1,2,3\n", 2,
     "a window's rect must be left,top,right,bottom"},
};

class PlanReading : public testing::TestWithParam<BadPlan> {};

// The line is checked as well as the message, so an error found on the right grounds but reported
// for a neighbouring line still fails.
TEST_P(PlanReading, NamesTheLine) {
    world::PlanError error;
    EXPECT_FALSE(world::parse_plan(GetParam().text, &error));
    EXPECT_EQ(error.line, GetParam().line);
    EXPECT_NE(error.what.find(GetParam().what), std::string::npos) << error.what;
}

INSTANTIATE_TEST_SUITE_P(BadPlans, PlanReading, testing::ValuesIn(kBadPlans),
                         [](const auto& info) { return std::string(info.param.name); });

// The extremes of a sent message's parameters come back as they went.
TEST(PlanReading, ReadsTheWidestMessageParameters) {
    // The message number is the largest 32-bit value and wparam the largest unsigned 64-bit one,
    // while lparam is signed and is tried at both ends. Reading any of them through a narrower
    // type, or wparam through a signed one, would change or refuse it.
    world::PlanError error;
    auto plan = world::parse_plan("trelvane-world-plan\t3\n"
                                  "send\t1\tcontrol\t1000\t4294967295\t18446744073709551615\t"
                                  "-9223372036854775808\n"
                                  "send\t2\tclass\tDialog\t0\t0\t9223372036854775807\n",
                                  &error);
    ASSERT_TRUE(plan) << error.line << ": " << error.what;
    // Must be an ASSERT_: the lines below index the acts, and an index past the end is undefined.
    ASSERT_EQ(plan->acts.size(), 2u);
    auto first = std::get<world::PlanSend>(plan->acts[0].what);
    EXPECT_EQ(first.message, 4294967295u);
    EXPECT_EQ(first.wparam, 18446744073709551615u);
    EXPECT_EQ(first.lparam, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(std::get<world::PlanSend>(plan->acts[1].what).lparam,
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(world::parse_plan(world::format_plan(*plan), &error), plan);
}

// The \r has to go before the fields are split or checked; otherwise the version would read "3\r"
// and the tap's empty text would come back as "\r".
TEST(PlanReading, AcceptsWindowsLineEndsAndAnEmptyTapText) {
    world::PlanError error;
    auto plan = world::parse_plan("trelvane-world-plan\t3\r\ntap\t5\t100\ttext\t\r\n", &error);
    ASSERT_TRUE(plan) << error.what;
    ASSERT_EQ(plan->acts.size(), 1u);
    EXPECT_EQ(std::get<world::TapText>(std::get<world::PlanTap>(plan->acts[0].what).target).text,
              "");
}

// Acts so near one of the system's boundaries that real time on Wine may put them on the
// other side are warned of, each by name; those with the margin are not.
TEST(RealTimeMargins, NameTheActsThatHangOnABoundaryFinerThanRealTime) {
    // A count of warnings and the start of each. The presses around the boot's wait are held 400
    // ms so that the warning about short presses does not join the one under test. Taps 450 ms
    // apart are warned of, those 2000 ms apart are not.
    struct Case {
        const char* name;
        const char* toml;
        std::vector<std::string> warned; // the start of each warning
    } cases[] = {
        {"a key just after the boot's wait",
         "[keypad]\npress = [{ at_ms = 3001, data = 0x800000C6, hold_ms = 400 }]\n",
         {"the keypad press at 3001 ms is 1 ms after the boot's wait for a key ends"}},
        {"a key well inside the boot's wait",
         "[keypad]\npress = [{ at_ms = 1500, data = 0x800000C6, hold_ms = 400 }]\n",
         {}},
        {"a press too short for the poll",
         "[keypad]\npress = [{ at_ms = 6000, data = 0x800000C6, hold_ms = 50 }]\n",
         {"the keypad press at 6000 ms is held 50 ms; the supervisor's poll"}},
        {"taps near the double-click time",
         "[[tap]]\nat_ms = 6000\ncontrol = 1003\n[[tap]]\nat_ms = 6450\ncontrol = 1003\n",
         {"the taps at 6000 ms and 6450 ms are 450 ms apart"}},
        {"the primary program's window near the supervisor's lookup",
         "[[program]]\npath = '\\SDMMC\\AerivoData\\Aerivo.exe'\n"
         "window = { class = \"AerivoMain\", after_ms = 500 }\n",
         {"the window of \\SDMMC\\AerivoData\\Aerivo.exe comes 500 ms after its start"}},
        {"taps far apart",
         "[[tap]]\nat_ms = 6000\ncontrol = 1003\n[[tap]]\nat_ms = 8000\ncontrol = 1003\n",
         {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings = world::real_time_margin_warnings(plan_of(c.toml));
        // The counts must agree before the loop, which uses the index of a warning for the
        // expected list too. Being an ASSERT_, a mismatch ends the whole test, and later cases are
        // not tried.
        ASSERT_EQ(warnings.size(), c.warned.size()) << c.name;
        for (std::size_t i = 0; i < warnings.size(); ++i)
            EXPECT_EQ(warnings[i].rfind(c.warned[i], 0), 0u) << c.name << ": " << warnings[i];
    }
}

// A world that wakes late acts out the rest of the story as much later: two taps 100 ms
// apart, the second with its finger lifted 50 ms after, keep their spacing instead of
// coming all at once (a double click), and nothing is acted from the story's end on.
TEST(StorySchedule, AWorldThatIsLateKeepsThePlansSpacing) {
    world::StorySchedule schedule;
    std::vector<std::pair<std::string, std::int64_t>> acted; // what, when (real time)
    std::int64_t now = 0;
    // Captures now by reference, so each entry gets the time of the wake at which it is acted, not
    // the time it was planned for.
    auto act = [&](const std::string& what) { acted.emplace_back(what, now); };
    schedule.at(1000, [&] { act("tap 1"); });
    schedule.at(1100, [&] {
        act("tap 2");
        // Planned from inside a running action, and in story time. At 1250 the story is 150 ms
        // behind and stands at 1100, so the lift is planned for 1150 and falls due at 1300. Adding
        // 50 to now instead would plan it for 1300 and count the delay twice.
        schedule.at(schedule.story_time(now) + 50, [&] { act("lift 2"); });
    });
    schedule.at(5000, [&] { act("after the end"); });
    // Tap 1, planned for 1000, is acted at 1150 and puts the story 150 ms behind, so tap 2 moves
    // from 1100 to 1250: the second wake at 1150 and the one at 1240 find nothing. The lift, due
    // at 1300, is acted at 1310.
    for (std::int64_t wake : {1150, 1150, 1240, 1250, 1310, 4000}) {
        now = wake;
        // take_due hands out one action at a time, so it is asked until it has none. It has to be
        // asked anew after each action, because a late one moves those that follow and an action
        // may add another.
        while (auto action = schedule.take_due(now, 3000))
            (*action)();
    }
    using Acted = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(acted, (Acted{{"tap 1", 1150}, {"tap 2", 1250}, {"lift 2", 1310}}));
    // The lift was planned for 1150 and acted at 1310, so the delay has grown from 150 to 160 ms.
    EXPECT_EQ(schedule.behind(), 160);
    // The story's end at 3000 has passed even with the delay taken off (4000 - 160 = 3840), so
    // there is nothing to wait for, although the action at 5000 is still in the schedule.
    EXPECT_EQ(schedule.wait_from(4000, 3000), 0);
}

} // namespace
