/*
 * Checks the comparison of two recorded runs, one from the device and one from Wine, on small
 * traces written out as JSON text. The helpers build record text, trace_of reads it behind a
 * header, parse_known_differences turns TOML text into rules, and diff_traces compares the two
 * sides, whose disagreements are then matched against short strings. Further tests take the same
 * diff on to the report, to stopped_short and to late_window. Malformed traces and rules must
 * raise an InputError that names the place, and align is held against a plain quadratic
 * computation. The string constants and case tables are built during static initialization in the
 * order they stand, so a constant must be defined above the table that uses it.
 */
#include "Alignment.h"
#include "KnownDifferences.h"
#include "LateWindow.h"
#include "Report.h"
#include "StoppedShort.h"
#include "TraceDiff.h"
#include "TraceReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace {

using namespace differential;

const char* const kHeader = "{\"schema\":\"trelvane-trace\",\"version\":1}\n";

// Reads from a string stream, so no file is opened and `path` serves as a name for the trace. The
// records must each end with their own newline, since the text is passed on as it is.
Trace trace_of(const std::string& records, const std::string& path) {
    std::istringstream in(kHeader + records);
    return read_trace(in, path);
}

// The disagreements as text, "only on wine 3" for an entry of one side (with its id),
// "differs 2/2", "time 4/4".
std::vector<std::string> disagreements(const TraceDiff& diff) {
    std::vector<std::string> found;
    // The strings keep the order in which the comparison lists its disagreements, and the tests
    // compare whole vectors, so an expected list must have that order too.
    for (const Disagreement& d : diff.comparison.disagreements) {
        const Step& step = diff.comparison.steps[d.first_step];
        std::string left = std::to_string(diff.device.entries[step.left].id);
        std::string right = std::to_string(diff.wine.entries[step.right].id);
        switch (d.type) {
        case Disagreement::Type::OnlyLeft:
            // The number after the plus counts the further steps that belong to the same
            // disagreement. The extra Sleep with one message inside covers two steps and gives
            // "only on device 20 +1"; a lone extra call gives "+0".
            found.push_back("only on device " + left + " +" + std::to_string(d.step_count - 1));
            break;
        case Disagreement::Type::OnlyRight:
            found.push_back("only on wine " + right + " +" + std::to_string(d.step_count - 1));
            break;
        case Disagreement::Type::Differs:
            found.push_back("differs " + left + "/" + right);
            break;
        case Disagreement::Type::Time:
            found.push_back("time " + left + "/" + right);
            break;
        }
    }
    return found;
}

// A small run: an event made and waited on, a dialog created with a message handled inside,
// a process looked up, a line of output.
std::string run(int event, int window, int pid, int wait_result = 258, int time_shift = 0,
                const std::string& extra_after_2 = "") {
    // Writes a handle as records hold it, with its kind beside its number. The kind matters: 48 as
    // a window and 48 as a snapshot are two different handles to the comparison.
    auto h = [](int value, const char* kind) {
        return "{\"handle\":" + std::to_string(value) + ",\"kind\":\"" + kind + "\"}";
    };
    // Shifts the times from the wait on. Entries 1 and 2 and the extra records stay at 0, so a
    // shift is a jump in the lag between entries 2 and 3: with 251 against a tolerance of 250 the
    // one disagreement is "time 3/3", and the later entries, just as late, add none.
    auto t = [&](int ms) { return std::to_string(ms + time_shift); };
    // Entries 1 to 8, in the order they begin. The snapshot and process handles are derived from
    // the event's, so event 44 gives snapshot 48 and process 52. The pid appears in entries 1, 6
    // and 7, which lets a test break its renaming in one place. `wait_result` changes the value of
    // the wait's result but leaves the symbol at WAIT_TIMEOUT. `extra_after_2` goes in at top
    // level between entries 2 and 3, so its ids must keep clear of 1 to 8.
    return R"({"phase":"complete","id":1,"parent":null,"kind":"world","name":"process_started","time_ms":0,"args":{"exe":"A.exe","pid":)" +
           std::to_string(pid) +
           R"(},"end_ms":0})"
           "\n" +
           R"({"phase":"complete","id":2,"parent":null,"kind":"call","name":"CreateEventW","time_ms":0,"args":{"lpName":"E"},"end_ms":0,"result":)" +
           h(event, "event") +
           R"(,"error":183})"
           "\n" +
           extra_after_2 +
           R"({"phase":"begin","id":3,"parent":null,"kind":"call","name":"WaitForSingleObject","time_ms":)" +
           t(0) + R"(,"args":{"hHandle":)" + h(event, "event") +
           R"(,"dwMilliseconds":3000}})"
           "\n" +
           R"({"phase":"end","id":3,"kind":"call","name":"WaitForSingleObject","end_ms":)" +
           t(3000) + R"(,"result":{"symbol":"WAIT_TIMEOUT","value":)" +
           std::to_string(wait_result) + "}}\n" +
           R"({"phase":"begin","id":4,"parent":null,"kind":"call","name":"CreateDialogParamW","time_ms":)" +
           t(3000) +
           R"(,"args":{"hWndParent":{"handle":0,"kind":"window"}}})"
           "\n" +
           R"({"phase":"complete","id":5,"parent":4,"kind":"message","name":"WM_INITDIALOG","time_ms":)" +
           t(3000) + R"(,"args":{"hWnd":)" + h(window, "window") + R"(},"end_ms":)" + t(3000) +
           R"(,"result":1})"
           "\n" +
           R"({"phase":"end","id":4,"kind":"call","name":"CreateDialogParamW","end_ms":)" +
           t(3000) + R"(,"result":)" + h(window, "window") + "}\n" +
           R"({"phase":"complete","id":6,"parent":null,"kind":"call","name":"Process32First","time_ms":)" +
           t(3100) + R"(,"args":{"hSnapshot":)" + h(event + 4, "snapshot") + R"(},"end_ms":)" +
           t(3100) +
           R"(,"result":true,"out":{"lppe":{"struct":"PROCESSENTRY32","szExeFile":"A.exe","th32ProcessID":)" +
           std::to_string(pid) + "}}}\n" +
           R"({"phase":"complete","id":7,"parent":null,"kind":"call","name":"OpenProcess","time_ms":)" +
           t(3100) + R"(,"args":{"IDProcess":)" + std::to_string(pid) + R"(},"end_ms":)" + t(3100) +
           R"(,"result":)" + h(event + 8, "process") + "}\n" +
           R"({"phase":"complete","id":8,"parent":null,"kind":"output","name":"stdout","time_ms":)" +
           t(3200) + R"(,"args":{"line":"done"},"end_ms":)" + t(3200) + "}\n";
}

// Replaces the first occurrence alone. `from` must occur in the text: otherwise find gives npos
// and replace throws std::out_of_range, so a search string that no longer fits what run() writes
// cannot pass unnoticed.
std::string with(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Id 20 lies outside the ids that run() uses. The first string is one of the values kSkipServices
// accepts, so that rule takes this call out when it stands on the Wine side.
const std::string kExtraCall =
    R"({"phase":"complete","id":20,"parent":null,"kind":"call","name":"wcscmp","time_ms":0,"args":{"string1":"services.exe","string2":"A.exe"},"end_ms":0,"result":1})"
    "\n";
// The message 21 names 20 as its parent and therefore has to stand between the begin and the end
// of 20. The pair tests that an entry and what is nested in it are reported, or skipped, together.
const std::string kExtraNested =
    R"({"phase":"begin","id":20,"parent":null,"kind":"call","name":"Sleep","time_ms":0,"args":{"dwMilliseconds":0}})"
    "\n"
    R"({"phase":"complete","id":21,"parent":20,"kind":"message","name":"WM_TIMER","time_ms":0,"args":{"wTimerID":1},"end_ms":0,"result":0})"
    "\n"
    R"({"phase":"end","id":20,"kind":"call","name":"Sleep","end_ms":0})"
    "\n";

// One comparison of two runs. Both sides are record text without the header, which trace_of adds.
struct DiffCase {
    const char* name;
    std::string device;
    std::string wine;
    // TOML text for parse_known_differences; an empty text is accepted and gives no rules.
    std::string rules;
    // The bound is inclusive: with 250 here, a shift of 250 ms agrees and one of 251 ms is a
    // disagreement.
    std::uint64_t tolerance_ms;
    // What disagreements() must return, complete and in order; empty when the two sides agree.
    std::vector<std::string> expected;
};

// Limited in two ways that the cases try one by one: it holds for the Wine side alone, so the same
// call on the device stays, and it asks for one of the two listed names in string1, so a call with
// "B.exe" stays as well.
const std::string kSkipServices = R"(
[[skip]]
id = "services"
reason = "Wine's own processes"
source = "measured"
side = "wine"
kind = "call"
name = "wcscmp"
where = { "args.string1" = ["services.exe", "winedevice.exe"] }
)";

// Has no conditions, so the name alone decides, on either side. With kExtraNested the message
// inside the Sleep must go too; were it left behind, it would be found as an entry of the device
// alone.
const std::string kSkipSleep = R"(
[[skip]]
id = "sleep"
reason = "the device sleeps"
source = "measured"
side = "both"
kind = "call"
name = "Sleep"
)";

// Most cases set a device run with event 260, window 524338 and pid 4102 against a Wine run with
// 44, 65600 and 1020, and change one thing. Numbers may differ as long as the renaming is
// consistent: with 1021 in place of 1020 in entry 7 alone, the device's 4102 stands for 1020 in
// entry 6 and for 1021 in entry 7, so entry 7 differs. The ids in the expected strings are those
// of the records, which is why an extra entry is told as 20 whatever its position.
const std::vector<DiffCase> kDiffCases = {
    {"RenamedHandlesAndPidsAgree", run(260, 524338, 4102), run(44, 65600, 1020), "", 250, {}},
    // The wine side's dialog has the number of its snapshot: a handle is its kind's.
    {"SameNumberOfAnotherKindAgrees", run(260, 524338, 4102), run(44, 48, 1020), "", 250, {}},
    {"InconsistentRenamingDiffers",
     run(260, 524338, 4102),
     with(run(44, 65600, 1020), "\"IDProcess\":1020", "\"IDProcess\":1021"),
     "",
     250,
     {"differs 7/7"}},
    {"ExtraEntryOnOneSideIsOneDisagreement",
     run(260, 524338, 4102),
     run(44, 65600, 1020, 258, 0, kExtraCall),
     "",
     250,
     {"only on wine 20 +0"}},
    {"ExtraEntryWithNestedIsOneDisagreement",
     run(260, 524338, 4102, 258, 0, kExtraNested),
     run(44, 65600, 1020),
     "",
     250,
     {"only on device 20 +1"}},
    {"ChangedResultDiffers",
     run(260, 524338, 4102),
     run(44, 65600, 1020, 0),
     "",
     250,
     {"differs 3/3"}},
    {"TimesOutsideTheTolerance",
     run(260, 524338, 4102),
     run(44, 65600, 1020, 258, 251),
     "",
     250,
     {"time 3/3"}},
    {"TimesAtTheTolerance", run(260, 524338, 4102), run(44, 65600, 1020, 258, 250), "", 250, {}},
    {"SkipRuleRemovesTheMatchingEntry",
     run(260, 524338, 4102),
     run(44, 65600, 1020, 258, 0, kExtraCall),
     kSkipServices,
     250,
     {}},
    {"SkipRuleOfTheOtherSideRemovesNothing",
     run(260, 524338, 4102, 258, 0, kExtraCall),
     run(44, 65600, 1020),
     kSkipServices,
     250,
     {"only on device 20 +0"}},
    {"SkipRuleWhereNotMatching",
     run(260, 524338, 4102),
     run(44, 65600, 1020, 258, 0,
         R"({"phase":"complete","id":20,"parent":null,"kind":"call","name":"wcscmp","time_ms":0,"args":{"string1":"B.exe"},"end_ms":0,"result":1})"
         "\n"),
     kSkipServices,
     250,
     {"only on wine 20 +0"}},
    {"SkipRuleRemovesNestedEntries",
     run(260, 524338, 4102, 258, 0, kExtraNested),
     run(44, 65600, 1020),
     kSkipSleep,
     250,
     {}},
    {"IgnoredFieldIsNotCompared",
     run(260, 524338, 4102),
     run(44, 65600, 1020, 0),
     "[[ignore_field]]\nid = \"w\"\nreason = \"r\"\nsource = \"s\"\nname = "
     "\"WaitForSingleObject\"\n"
     "field = \"result\"\n",
     250,
     {}},
    {"IgnoredFieldOfAnotherNameStillCompared",
     run(260, 524338, 4102),
     run(44, 65600, 1020, 0),
     "[[ignore_field]]\nid = \"w\"\nreason = \"r\"\nsource = \"s\"\nname = \"Sleep\"\nfield = "
     "\"result\"\n",
     250,
     {"differs 3/3"}},
};

// Adds nothing to its base. A TEST_P needs a fixture class that fixes the parameter type, and the
// class name ties the test to its table of cases.
class DiffTest : public testing::TestWithParam<DiffCase> {};

TEST_P(DiffTest, FindsTheDisagreements) {
    const DiffCase& c = GetParam();
    KnownDifferences known = parse_known_differences(c.rules, "k.toml");
    // The device goes first and is the left side of the comparison, Wine second and the right.
    // Swapping them would turn "only on device" into "only on wine" and apply the rules of one
    // side to the other.
    TraceDiff diff = diff_traces(trace_of(c.device, "d.jsonl"), trace_of(c.wine, "w.jsonl"), known,
                                 {c.tolerance_ms});
    // Comparing the whole vector also catches a surplus disagreement, such as a second one
    // reported for the same cause.
    EXPECT_EQ(disagreements(diff), c.expected);
}

// The case's name becomes part of the test's name, so it must be unique within the table and
// consist of letters and digits, or GoogleTest refuses the suite.
INSTANTIATE_TEST_SUITE_P(Traces, DiffTest, testing::ValuesIn(kDiffCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One complete record at time 0; `parent` 0 for none.
std::string rec(int id, int parent, const char* kind, const char* name, const std::string& args,
                const std::string& ending = R"("result":0)") {
    // `ending` is the text of the fields that follow end_ms, without a leading comma. An empty one
    // leaves them out together with the comma, as for a line of output, which has no result.
    // `args` must be the text of a JSON object. Begin and end are both 0, so time plays no part in
    // a comparison of such records.
    return R"({"phase":"complete","id":)" + std::to_string(id) + R"(,"parent":)" +
           (parent ? std::to_string(parent) : "null") + R"(,"kind":")" + kind + R"(","name":")" +
           name + R"(","time_ms":0,"args":)" + args + R"(,"end_ms":0)" +
           (ending.empty() ? "" : "," + ending) + "}\n";
}

// The same form that run() gives its handles. Passing the kind each time lets a test use one
// number for unlike things, or a kind such as "invalid" that a rule looks for.
std::string handle(int value, const char* kind) {
    return R"({"handle":)" + std::to_string(value) + R"(,"kind":")" + kind + R"("})";
}

// An entry that holds others: its begin and its end, around them.
std::string around(int id, int parent, const char* kind, const char* name, const std::string& args,
                   const std::string& nested) {
    // The records in `nested` must name `id` as their parent, or the parent of a deeper one,
    // because the reader accepts as parent just an entry that is open at that point. Calls can be
    // put into one another: around(2, 1, ...) with rec(3, 2, ...) inside it, itself inside
    // around(1, 0, ...), gives three levels.
    return R"({"phase":"begin","id":)" + std::to_string(id) + R"(,"parent":)" +
           (parent ? std::to_string(parent) : "null") + R"(,"kind":")" + kind + R"(","name":")" +
           name + R"(","time_ms":0,"args":)" + args + "}\n" + nested + R"({"phase":"end","id":)" +
           std::to_string(id) + R"(,"kind":")" + kind + R"(","name":")" + name +
           R"(","end_ms":0,"result":0})" + "\n";
}

// A round of the message loop: the message fetched, then dispatched; `ends` false for a
// round the end of the run cut short.
std::string round_of(int id, const char* message, bool ends = true) {
    // A round uses up two ids, `id` for the wait and the next for the dispatch, so rounds in a row
    // are numbered 1, 3, 5. The same message text stands in what the wait gives out and in what
    // the dispatch is given.
    std::string msg = R"({"struct":"MSG","message":")" + std::string(message) + R"("})";
    return rec(id, 0, "call", "GetMessageW", "{}", R"("result":true,"out":{"lpMsg":)" + msg + "}") +
           rec(id + 1, 0, "call", "DispatchMessageW", R"({"lpMsg":)" + msg + "}",
               ends ? R"("result":0)" : R"("returned":false)");
}

// A round of the message loop whose wait takes the sent messages `nested` (ids from id + 1)
// before it returns `message`, dispatched as entry `dispatch_id`.
std::string wait_round(int id, const char* message, const std::string& nested, int dispatch_id) {
    // `dispatch_id` has to lie beyond the ids in `nested`: with two activations 2 and 3 inside
    // wait 1, the dispatch is 4. The nested records must name `id` as their parent. With nothing
    // nested, begin and end stand for the same entry that round_of writes as one complete record.
    std::string msg = R"({"struct":"MSG","message":")" + std::string(message) + R"("})";
    return R"({"phase":"begin","id":)" + std::to_string(id) +
           R"(,"parent":null,"kind":"call","name":"GetMessageW","time_ms":0,"args":{}})" + "\n" +
           nested + R"({"phase":"end","id":)" + std::to_string(id) +
           R"(,"kind":"call","name":"GetMessageW","end_ms":0,"result":true,"out":{"lpMsg":)" + msg +
           "}}\n" + rec(dispatch_id, 0, "call", "DispatchMessageW", R"({"lpMsg":)" + msg + "}");
}

// The symbol follows from `active`, 1 for WA_ACTIVE and 0 for WA_INACTIVE, so that the two fields
// fit each other. An activation and a deactivation then differ in their arguments, not in name,
// and a test that swaps them shows that the arguments are looked at.
std::string activation(int id, int parent, int active) {
    return rec(id, parent, "message", "WM_ACTIVATE",
               R"({"fActive":{"symbol":")" + std::string(active ? "WA_ACTIVE" : "WA_INACTIVE") +
                   R"(","value":)" + std::to_string(active) + "}}");
}

// `round` takes the dispatch out along with the wait that fetched the mouse move.
// `nested_into_next` keeps the messages sent during that wait and places them in the next wait
// that stays. The parser accepts the second setting only beside the first.
const std::string kNestedIntoNext =
    "[[skip]]\nid = \"m\"\nreason = \"r\"\nsource = \"s\"\nside = \"wine\"\nkind = \"call\"\n"
    "name = \"GetMessageW\"\nwhere = { \"out.lpMsg.message\" = [\"WM_MOUSEMOVE\"] }\n"
    "round = true\nnested_into_next = true\n";

// Names the call that opens a round. Consecutive rounds that are alike count as one on either
// side: a timer twice and then a paint on the device, and a timer three times and then a paint on
// Wine, both come down to timer, paint.
const std::string kRepeat = "[[repeat]]\nid = \"p\"\nreason = \"r\"\nsource = \"s\"\nkind = "
                            "\"call\"\nname = \"GetMessageW\"\n";

// Two sides that differ as recorded and agree once `rules` is applied. Cases with empty `rules`
// must agree by themselves.
struct RuleCase {
    const char* name;
    std::string device;
    std::string wine;
    std::string rules; // what makes the two agree; empty when nothing needs to
};

// The condition's path goes through the argument into the handle object, down to its kind. That
// confines the rule to waits on an invalid handle; the result of a wait on another kind of handle
// is still compared.
const std::string kInvalidHandleWait =
    "[[ignore_field]]\nid = \"w\"\nreason = \"r\"\nsource = \"s\"\nkind = \"call\"\n"
    "name = \"WaitForSingleObject\"\nwhere = { \"args.hHandle.kind\" = [\"invalid\"] }\n"
    "field = \"result\"\n";

// Takes out the message itself and lifts what it held one level up. In the case below, Wine's
// entries 3 and 5, nested in 2, are then compared as if they lay directly in entry 1, where the
// device has its 2 and 4.
const std::string kKeepNested =
    "[[skip]]\nid = \"n\"\nreason = \"r\"\nsource = \"s\"\nside = \"wine\"\n"
    "kind = \"message\"\nname = \"WM_NEXTDLGCTL\"\nkeep_nested = true\n";

// Each pair is kept as small as its rule allows. For the unnumbered handles, Wine uses 5 where the
// device has 8 and then 9, which no one-to-one renaming can match. For the closed handle, Wine's 4
// stands for the device's 4 and, after CloseHandle, for its 8; the closing ends the first pairing,
// so no rule is needed. For the message sent once more, Wine's entry 3 goes to window 2, the same
// as its parent's, and is skipped, while entry 2 goes to window 3 and stays on both sides.
const std::vector<RuleCase> kRuleCases = {
    {"AliasMakesTwoNamesOne", rec(1, 0, "call", "Process32First", "{}"),
     rec(1, 0, "call", "Process32Next", "{}"),
     "[[alias]]\nid = \"a\"\nreason = \"r\"\nsource = \"s\"\nkind = \"call\"\n"
     "names = [\"Process32First\", \"Process32Next\"]\n"},
    {"RepeatedRoundsCompareOnce",
     round_of(1, "WM_TIMER") + round_of(3, "WM_TIMER") + round_of(5, "WM_PAINT"),
     round_of(1, "WM_TIMER") + round_of(3, "WM_TIMER") + round_of(5, "WM_TIMER") +
         round_of(7, "WM_PAINT"),
     "[[repeat]]\nid = \"p\"\nreason = \"r\"\nsource = \"s\"\nkind = \"call\"\nname = "
     "\"GetMessageW\"\n"},
    // The round after one whose wait took a sent message repeats it if it is the same
    // without that message.
    {"RoundAfterAWaitThatTookSentMessagesRepeatsIt",
     wait_round(1, "WM_TIMER", activation(2, 1, 1), 3) + round_of(4, "WM_PAINT"),
     wait_round(1, "WM_TIMER", activation(2, 1, 1), 3) + round_of(4, "WM_TIMER") +
         round_of(6, "WM_PAINT"),
     kRepeat},
    {"RoundCutShortByTheEndIsLeftOut", round_of(1, "WM_TIMER"),
     round_of(1, "WM_TIMER") + round_of(3, "WM_PAINT", false),
     "[[repeat]]\nid = \"p\"\nreason = \"r\"\nsource = \"s\"\nkind = \"call\"\nname = "
     "\"GetMessageW\"\n"},
    {"SkippedRoundTakesItsSiblings", round_of(1, "WM_TIMER"),
     round_of(1, "WM_MOUSEMOVE") + round_of(3, "WM_TIMER"),
     "[[skip]]\nid = \"m\"\nreason = \"r\"\nsource = \"s\"\nside = \"wine\"\nkind = \"call\"\n"
     "name = \"GetMessageW\"\nwhere = { \"out.lpMsg.message\" = [\"WM_MOUSEMOVE\"] }\n"
     "round = true\n"},
    // Only Wine's wait returns a mouse move after the activation sent to it: the activation
    // is compared as taken by the wait that returns the next message, through one such round
    // or two.
    {"SkippedRoundsWaitGoesOnInTheNext", wait_round(1, "WM_TIMER", activation(2, 1, 1), 3),
     wait_round(1, "WM_MOUSEMOVE", activation(2, 1, 1), 3) + round_of(4, "WM_TIMER"),
     kNestedIntoNext},
    {"SkippedRoundsWaitGoesOnThroughTwo",
     wait_round(1, "WM_TIMER", activation(2, 1, 0) + activation(3, 1, 1), 4),
     wait_round(1, "WM_MOUSEMOVE", activation(2, 1, 0), 3) +
         wait_round(4, "WM_MOUSEMOVE", activation(5, 4, 1), 6) + round_of(7, "WM_TIMER"),
     kNestedIntoNext},
    // Only Wine passes the focus through a message of its own; what that message does inside
    // is still compared, at the place of the message.
    {"KeptNestedEntriesTakeTheSkippedEntrysPlace",
     around(
         1, 0, "message", "WM_KEYDOWN", "{}",
         around(2, 1, "message", "WM_KILLFOCUS", "{}", rec(3, 2, "call", "InvalidateRect", "{}")) +
             rec(4, 1, "message", "WM_SETFOCUS", "{}")),
     around(1, 0, "message", "WM_KEYDOWN", "{}",
            around(2, 1, "message", "WM_NEXTDLGCTL", "{}",
                   around(3, 2, "message", "WM_KILLFOCUS", "{}",
                          rec(4, 3, "call", "InvalidateRect", "{}")) +
                       rec(5, 2, "message", "WM_SETFOCUS", "{}"))),
     kKeepNested},
    // Only Wine's dialog sends the message once more, to the window whose message it
    // handles: the one to the control is still compared.
    {"SameAsParentTakesOnlyWhatGoesToTheSameWindow",
     around(1, 0, "call", "CallWindowProcW", R"({"hWnd":)" + handle(2, "window") + "}",
            rec(2, 1, "message", "CB_SHOWDROPDOWN", R"({"hWnd":)" + handle(3, "window") + "}")),
     around(1, 0, "call", "CallWindowProcW", R"({"hWnd":)" + handle(2, "window") + "}",
            rec(2, 1, "message", "CB_SHOWDROPDOWN", R"({"hWnd":)" + handle(3, "window") + "}") +
                rec(3, 1, "message", "CB_SHOWDROPDOWN", R"({"hWnd":)" + handle(2, "window") + "}")),
     "[[skip]]\nid = \"d\"\nreason = \"r\"\nsource = \"s\"\nside = \"both\"\n"
     "kind = \"message\"\nname = \"CB_SHOWDROPDOWN\"\nsame_as_parent = [\"args.hWnd\"]\n"},
    {"UnnumberedHandlesAreNotToldApart",
     rec(1, 0, "call", "DrawEdge", R"({"hdc":)" + handle(8, "dc") + "}") +
         rec(2, 0, "call", "DrawEdge", R"({"hdc":)" + handle(9, "dc") + "}"),
     rec(1, 0, "call", "DrawEdge", R"({"hdc":)" + handle(5, "dc") + "}") +
         rec(2, 0, "call", "DrawEdge", R"({"hdc":)" + handle(5, "dc") + "}"),
     "[[unnumbered]]\nid = \"d\"\nreason = \"r\"\nsource = \"s\"\nkind = \"dc\"\n"},
    {"AClosedHandleValueMayComeAgain",
     rec(1, 0, "call", "CreateToolhelp32Snapshot", "{}", R"("result":)" + handle(4, "snapshot")) +
         rec(2, 0, "call", "CloseHandle", R"({"hObject":)" + handle(4, "snapshot") + "}") +
         rec(3, 0, "call", "CreateToolhelp32Snapshot", "{}",
             R"("result":)" + handle(8, "snapshot")),
     rec(1, 0, "call", "CreateToolhelp32Snapshot", "{}", R"("result":)" + handle(4, "snapshot")) +
         rec(2, 0, "call", "CloseHandle", R"({"hObject":)" + handle(4, "snapshot") + "}") +
         rec(3, 0, "call", "CreateToolhelp32Snapshot", "{}",
             R"("result":)" + handle(4, "snapshot")),
     ""},
    {"PatternLeavesOutOnlyWhatMatches",
     rec(1, 0, "output", "stdout", R"({"line":"exe = A.exe; pid = 4102"})", ""),
     rec(1, 0, "output", "stdout", R"({"line":"exe = A.exe; pid = 260"})", ""),
     "[[ignore_field]]\nid = \"p\"\nreason = \"r\"\nsource = \"s\"\nkind = \"output\"\nname = "
     "\"stdout\"\n"
     "field = \"args.line\"\npattern = \"pid = [0-9]+\"\n"},
    {"IgnoredFieldWhereItsConditionsHold",
     rec(1, 0, "call", "WaitForSingleObject", R"({"hHandle":)" + handle(7, "invalid") + "}",
         R"("result":258)"),
     rec(1, 0, "call", "WaitForSingleObject", R"({"hHandle":)" + handle(7, "invalid") + "}",
         R"("result":4294967295)"),
     kInvalidHandleWait},
};

class RuleTest : public testing::TestWithParam<RuleCase> {};

// With its rule the two sides agree, and without it they do not: the rule is what does it.
TEST_P(RuleTest, TheRuleMakesTheSidesAgree) {
    const RuleCase& c = GetParam();
    KnownDifferences known = parse_known_differences(c.rules, "k.toml");
    TraceDiff diff =
        diff_traces(trace_of(c.device, "d.jsonl"), trace_of(c.wine, "w.jsonl"), known, {250});
    // An empty vector rather than a check for emptiness, so that a failure prints the
    // disagreements that were found.
    EXPECT_EQ(disagreements(diff), std::vector<std::string>{});
    // Without rules the second comparison would be the first one over again and could not
    // disagree.
    if (c.rules.empty())
        return;
    // Reads both texts anew and compares them under an empty set of rules, with the same
    // tolerance, so the rules are the one thing that has changed.
    TraceDiff bare =
        diff_traces(trace_of(c.device, "d.jsonl"), trace_of(c.wine, "w.jsonl"), {}, {250});
    // That something disagrees is enough here; which entries do is left open, because it varies
    // from case to case.
    EXPECT_NE(disagreements(bare), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleTest, testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What a kept-nested rule leaves in place is compared: a focus the nested entries do not
// move is found.
TEST(TraceDiff, KeptNestedEntriesAreStillCompared) {
    // After the rule has lifted Wine's nested entry, the key message holds WM_KILLFOCUS on Wine
    // and WM_SETFOCUS on the device, and the two must not be taken for each other.
    KnownDifferences known = parse_known_differences(kKeepNested, "k.toml");
    TraceDiff diff =
        diff_traces(trace_of(around(1, 0, "message", "WM_KEYDOWN", "{}",
                                    rec(2, 1, "message", "WM_SETFOCUS", "{}")),
                             "d"),
                    trace_of(around(1, 0, "message", "WM_KEYDOWN", "{}",
                                    around(2, 1, "message", "WM_NEXTDLGCTL", "{}",
                                           rec(3, 2, "message", "WM_KILLFOCUS", "{}"))),
                             "w"),
                    known, {250});
    EXPECT_NE(disagreements(diff), std::vector<std::string>{});
    // Fatal on purpose: the next line indexes the first element and must not run on an empty list.
    ASSERT_EQ(diff.uses.size(), 1u);
    // The counts are for the device and for Wine, in that order. The rule took out one Wine entry,
    // which shows that the disagreement above remains although the rule was applied.
    EXPECT_EQ(diff.uses[0].count, (std::array<std::size_t, 2>{0, 1}));
}

// What a skipped round's wait took is still compared: another activation, or one that only
// the device has, is found.
TEST(TraceDiff, ASkippedRoundsSentMessagesAreStillCompared) {
    KnownDifferences known = parse_known_differences(kNestedIntoNext, "k.toml");
    const std::string device = wait_round(1, "WM_TIMER", activation(2, 1, 1), 3);
    // The first value is a deactivation where the device has an activation, the second no sent
    // message at all. Wine's dispatch keeps id 3 in both, so in the second the id 2 is simply
    // unused, which the reader allows.
    for (const std::string& held : {activation(2, 1, 0), std::string()}) {
        TraceDiff diff = diff_traces(
            trace_of(device, "d"),
            trace_of(wait_round(1, "WM_MOUSEMOVE", held, 3) + round_of(4, "WM_TIMER"), "w"), known,
            {250});
        // Both values run in one test, so the failing one is printed with the message; for the
        // value without a sent message that text is empty.
        EXPECT_NE(disagreements(diff), std::vector<std::string>{}) << held;
    }
}

// A round whose wait took a sent message of its own, another than the round before, is no
// repeat: the deactivation is found.
TEST(TraceDiff, ARoundWhoseWaitTookMoreIsNoRepeat) {
    // Wine's second round fetches the same WM_TIMER as its first, but its wait took a deactivation
    // where the first took an activation. Folding the two by the fetched message alone would lose
    // entry 5, and the sides would wrongly agree.
    KnownDifferences known = parse_known_differences(kRepeat, "k.toml");
    TraceDiff diff = diff_traces(trace_of(wait_round(1, "WM_TIMER", activation(2, 1, 1), 3), "d"),
                                 trace_of(wait_round(1, "WM_TIMER", activation(2, 1, 1), 3) +
                                              wait_round(4, "WM_TIMER", activation(5, 4, 0), 6),
                                          "w"),
                                 known, {250});
    EXPECT_NE(disagreements(diff), std::vector<std::string>{});
}

// A field left out where the entry's conditions hold is still compared in the others.
TEST(TraceDiff, AnIgnoredFieldIsComparedWhereItsConditionsDoNotHold) {
    // The handles here are of kind "process", so the rule's condition fails on both sides and the
    // results 258 and 0 are compared.
    KnownDifferences known = parse_known_differences(kInvalidHandleWait, "k.toml");
    TraceDiff diff =
        diff_traces(trace_of(rec(1, 0, "call", "WaitForSingleObject",
                                 R"({"hHandle":)" + handle(8, "process") + "}", R"("result":258)"),
                             "d"),
                    trace_of(rec(1, 0, "call", "WaitForSingleObject",
                                 R"({"hHandle":)" + handle(8, "process") + "}", R"("result":0)"),
                             "w"),
                    known, {250});
    EXPECT_EQ(disagreements(diff), std::vector<std::string>{"differs 1/1"});
}

// Only what matches the pattern is left out: the rest of the text is still compared.
TEST(TraceDiff, APatternKeepsTheRestOfTheText) {
    // The rule names no kind, which an [[ignore_field]] may leave out. The lines differ in two
    // places: the pattern covers "pid = 1" and "pid = 2", while A.exe against B.exe lies outside
    // it and must still be found.
    KnownDifferences known = parse_known_differences(
        "[[ignore_field]]\nid = \"p\"\nreason = \"r\"\nsource = \"s\"\nname = \"stdout\"\n"
        "field = \"args.line\"\npattern = \"pid = [0-9]+\"\n",
        "k.toml");
    TraceDiff diff = diff_traces(
        trace_of(rec(1, 0, "output", "stdout", R"({"line":"exe = A.exe; pid = 1"})", ""), "d"),
        trace_of(rec(1, 0, "output", "stdout", R"({"line":"exe = B.exe; pid = 2"})", ""), "w"),
        known, {250});
    EXPECT_EQ(disagreements(diff), std::vector<std::string>{"differs 1/1"});
}

TEST(TraceDiff, RuleCountsAndWorldLeftOut) {
    // The order of the two texts decides the order of `uses` below: "sleep" is first and
    // "services" second.
    KnownDifferences known = parse_known_differences(kSkipSleep + kSkipServices, "k.toml");
    TraceDiff diff = diff_traces(trace_of(run(260, 1, 4102, 258, 0, kExtraNested), "d"),
                                 trace_of(run(44, 2, 1020, 258, 0, kExtraCall), "w"), known, {250});
    EXPECT_TRUE(diff.comparison.disagreements.empty());
    ASSERT_EQ(diff.uses.size(), 2u);
    EXPECT_EQ(diff.uses[0].id, "sleep");
    // One on the device, although the Sleep took the message inside it along: a count is of the
    // entries the rule matched, not of what went with them.
    EXPECT_EQ(diff.uses[0].count, (std::array<std::size_t, 2>{1, 0}));
    // The mirror image: the call to wcscmp stands on the Wine side alone.
    EXPECT_EQ(diff.uses[1].count, (std::array<std::size_t, 2>{0, 1}));
    // The world's entry is not among those compared.
    EXPECT_EQ(diff.device.entries.size(), 7u);
}

TEST(TraceDiff, BeginAndEndCompareAsOneCompleteEntry) {
    // The begin carries the start time and the arguments, the end the rest. `whole` below has the
    // same values in a single record, so the reader has to join the two halves by their id.
    std::string split =
        R"({"phase":"begin","id":1,"parent":null,"kind":"call","name":"Sleep","time_ms":5,"args":{"dwMilliseconds":7}})"
        "\n"
        R"({"phase":"end","id":1,"kind":"call","name":"Sleep","end_ms":12,"result":0,"error":5,"out":{"n":1}})"
        "\n";
    std::string whole =
        R"({"phase":"complete","id":1,"parent":null,"kind":"call","name":"Sleep","time_ms":5,"args":{"dwMilliseconds":7},"end_ms":12,"result":0,"error":5,"out":{"n":1}})"
        "\n";
    // A tolerance of 0 lets no difference in time pass.
    TraceDiff diff = diff_traces(trace_of(split, "d"), trace_of(whole, "w"), {}, {0});
    EXPECT_TRUE(diff.comparison.disagreements.empty());
    // Fixes the order in the printed form: arguments, result, what was given out, and the error
    // last. The times do not appear in it.
    EXPECT_EQ(render_entry(diff.device.entries[0]),
              "Sleep(dwMilliseconds: 7) -> 0, out n: 1, error 5");

    // Cut short: the run ended while the call was in progress.
    TraceDiff open = diff_traces(trace_of(split.substr(0, split.find('\n') + 1), "d"),
                                 trace_of(whole, "w"), {}, {0});
    // An entry that never ended still pairs with the finished one, as it has the same name and
    // arguments, and is told as different rather than as missing on one side.
    EXPECT_EQ(disagreements(open), std::vector<std::string>{"differs 1/1"});
}

// Calls named A, B, C... one after another, each beginning at its time.
std::string calls_at(const std::vector<int>& times) {
    // The name follows from the position: 'A' for the first, 'B' for the second, so calls at the
    // same position match across two lists and the time alone can differ. Ids count from 1, which
    // makes "time 2/2" the call B. Each call ends at the time it begins. An empty list gives empty
    // text, and lists should stay within 26 calls to keep the names letters.
    std::string records;
    for (std::size_t i = 0; i < times.size(); ++i) {
        std::string t = std::to_string(times[i]);
        records += R"({"phase":"complete","id":)" + std::to_string(i + 1) +
                   R"(,"parent":null,"kind":"call","name":")" + std::string(1, char('A' + i)) +
                   R"(","time_ms":)" + t + R"(,"args":{},"end_ms":)" + t + "}\n";
    }
    return records;
}

// Wine runs in real time and falls behind the device, by more as the run goes on and in
// no single step by more than the tolerance; a time fault of either side is a step in its
// lag: a wait or timer of the device that ends too early (the lag jumps), or one that ends
// too late (Wine ahead of it).
TEST(TraceDiff, WinesLagMayGrowStepByStepButATimeFaultIsCaught) {
    // What counts is the lag, Wine's time less the device's, and how it changes from one call to
    // the next. Late by more each step: 200, 400, 600, 800, 1000, 1200, never more than 200 at
    // once, so nothing is told although the last lag is far over 250. A step in the lag: 10, 400,
    // 400, 400, a jump of 390 at the second call and none after, so it is told once. A wait of the
    // device that ends too late takes the lag from 0 to -2000. Being 40 ms ahead is within the
    // tolerance.
    struct Case {
        const char* name;
        std::vector<int> device, wine;
        std::vector<std::string> expected;
    } cases[] = {
        {"uniformly late", {0, 0, 3000, 3100}, {240, 240, 3240, 3340}, {}},
        {"late by more each step",
         {0, 0, 3000, 3000, 4000, 4000},
         {200, 400, 3600, 3800, 5000, 5200},
         {}},
        {"a step in the lag, told once",
         {0, 1000, 1000, 1100},
         {10, 1400, 1400, 1500},
         {"time 2/2"}},
        {"the device's wait ends too early", {0, 1000, 1000}, {0, 3000, 3000}, {"time 2/2"}},
        {"the device's wait ends too late", {0, 3000, 3000}, {0, 1000, 1000}, {"time 2/2"}},
        {"a little ahead, as real ticks are", {0, 1000}, {0, 960}, {}},
    };
    for (const Case& c : cases) {
        TraceDiff diff = diff_traces(trace_of(calls_at(c.device), "d"),
                                     trace_of(calls_at(c.wine), "w"), {}, {250});
        // The cases share one test, so the name is what tells them apart in a failure.
        EXPECT_EQ(disagreements(diff), c.expected) << c.name;
    }
}

// The device's end lies at its time limit; Wine, running behind, reaches the same point
// later, and its trace is cut there.
TEST(TraceDiff, WinesTraceIsCutWhereItReachedTheDevicesTimeLimit) {
    // The second number of the options is the time limit, 2000. The device's D at 2100 lies beyond
    // it. Wine's C comes at 2100, past the limit by Wine's own clock, yet has to stay because the
    // device made the same call at 1900; Wine's D at 2400 has to go.
    TraceDiff diff = diff_traces(trace_of(calls_at({0, 1000, 1900, 2100}), "d"),
                                 trace_of(calls_at({0, 1200, 2100, 2400}), "w"), {}, {250, 2000});
    EXPECT_TRUE(diff.comparison.disagreements.empty()) << disagreements(diff).size();
    // Guards against an agreement reached by cutting too much: a cut of Wine's trace at 2000 flat
    // would leave two entries.
    EXPECT_EQ(diff.wine.entries.size(), 3u);
}

// A Wine side that stalled or never got going is told as such, not as the device's entries
// that Wine lacks; a device that does more than Wine at the end, or anything Wine does
// that the device does not, is a disagreement as before.
TEST(TraceDiff, AWineSideThatStoppedShortIsToldApart) {
    // A completes and B begins but has no end record, as when the program hangs in that call. The
    // names and ids are those calls_at gives, so it matches the start of the device's run.
    const std::string stalled =
        R"({"phase":"complete","id":1,"parent":null,"kind":"call","name":"A","time_ms":0,"args":{},"end_ms":0})"
        "\n"
        R"({"phase":"begin","id":2,"parent":null,"kind":"call","name":"B","time_ms":0,"args":{}})"
        "\n";
    // `stopped` says whether stopped_short must return something. In the cases that expect false,
    // either the device's further call at 5900 comes so close to the limit of 6000 that Wine's
    // usual lag could hide it, or Wine does more than the device's first calls, or the sides are
    // alike.
    struct Case {
        const char* name;
        std::string device, wine;
        bool stopped;
    } cases[] = {
        {"no Wine entries", calls_at({0, 0, 3000}), "", true},
        {"cut after its first entry", calls_at({0, 0, 3000}), calls_at({0}), true},
        {"stalled in a call", calls_at({0, 0, 3000}), stalled, true},
        {"the device goes on just before the limit", calls_at({0, 0, 5900}), calls_at({0, 0}),
         false},
        {"Wine does something else", calls_at({0, 0, 3000}),
         calls_at({0}) +
             R"({"phase":"complete","id":9,"parent":null,"kind":"call","name":"Z","time_ms":5,"args":{},"end_ms":5})"
             "\n",
         false},
        {"both alike", calls_at({0, 0, 3000}), calls_at({0, 0, 3000}), false},
        {"Wine goes on with what the rules take out", calls_at({0, 0, 3000}),
         calls_at({0}) +
             R"({"phase":"complete","id":9,"parent":null,"kind":"call","name":"wcscmp","time_ms":4000,"args":{"string1":"services.exe"},"end_ms":4000})"
             "\n",
         false},
    };
    // Needed for the last case. Its wcscmp at 4000 is removed by this rule, which leaves Wine with
    // A alone, just as in "cut after its first entry". The answers must differ all the same,
    // because the removed call shows that Wine was still running.
    KnownDifferences known = parse_known_differences(kSkipServices, "k.toml");
    for (const Case& c : cases) {
        TraceDiff diff =
            diff_traces(trace_of(c.device, "d"), trace_of(c.wine, "w"), known, {250, 6000});
        // The limit of 6000 is handed both to diff_traces and to stopped_short; a change to one
        // has to be made in the other.
        EXPECT_EQ(stopped_short(diff, {250, 100}, 6000).has_value(), c.stopped) << c.name;
    }
}

// A lookup that found the started program's window on the device and none yet on Wine is
// a run on Wine that did not keep up; any other first disagreement of a lookup is not.
TEST(TraceDiff, AWindowNotYetThereOnWineIsToldApart) {
    // A `found` of 0 is a null window handle, which is how FindWindowW reports that there is no
    // such window.
    auto lookup = [](int id, const std::string& class_name, int found) {
        return rec(id, 0, "call", "FindWindowW",
                   R"({"lpClassName":")" + class_name + R"(","lpWindowName":null})",
                   R"("result":)" + handle(found, "window"));
    };
    // Three calls with the lookup in the middle, so it is the first place where two stories can
    // disagree; the Sleep before it and the ShowWindow after it are the same in each.
    auto story = [&](const std::string& class_name, int found) {
        return rec(1, 0, "call", "Sleep", R"({"dwMilliseconds":1000})") +
               lookup(2, class_name, found) + rec(3, 0, "call", "ShowWindow", "{}");
    };
    // `late` holds for one combination: the same class looked for, a window on the device and none
    // on Wine. The reverse does not count, nor does a lookup of another class, which differs in
    // its arguments too. Windows 5 and 9 are just one window under two numbers and make no
    // disagreement.
    struct Case {
        const char* name;
        std::string device, wine;
        bool late;
    } cases[] = {
        {"no window yet on Wine", story("AMain", 5), story("AMain", 0), true},
        {"no window on the device", story("AMain", 0), story("AMain", 5), false},
        {"another class looked for", story("AMain", 5), story("BMain", 0), false},
        {"both found it", story("AMain", 5), story("AMain", 9), false},
    };
    for (const Case& c : cases) {
        TraceDiff diff = diff_traces(trace_of(c.device, "d"), trace_of(c.wine, "w"), {}, {250});
        EXPECT_EQ(late_window(diff).has_value(), c.late) << c.name;
    }
}

// The device runs to its time limit and cleans up after it; on Wine the program is ended
// from outside about then, with its wait still open.
TEST(TraceDiff, TheTimeLimitEndsBothRunsAlike) {
    // The wait is open from 100 until the limit at 6000 and ends there without returning. The
    // CloseHandle at 6000 is the cleaning up, which Wine's side never gets to.
    std::string device =
        R"({"phase":"begin","id":1,"parent":null,"kind":"call","name":"GetMessageW","time_ms":100,"args":{}})"
        "\n"
        R"({"phase":"end","id":1,"kind":"call","name":"GetMessageW","end_ms":6000,"returned":false})"
        "\n"
        R"({"phase":"complete","id":2,"parent":null,"kind":"call","name":"CloseHandle","time_ms":6000,"args":{},"end_ms":6000,"result":true})"
        "\n";
    // Begins 80 ms after the device's wait, within the tolerance, and has no end record.
    std::string wine =
        R"({"phase":"begin","id":1,"parent":null,"kind":"call","name":"GetMessageW","time_ms":180,"args":{}})"
        "\n";
    // Here the wait did return, but at 6010, after the limit, so its result must weigh no more
    // than the open wait above.
    std::string wine_returned_late =
        R"({"phase":"complete","id":1,"parent":null,"kind":"call","name":"GetMessageW","time_ms":180,"args":{},"end_ms":6010,"result":true})"
        "\n";
    // Both forms of Wine's ending must agree with the device once the limit of 6000 is given.
    for (const std::string& other : {wine, wine_returned_late}) {
        TraceDiff diff = diff_traces(trace_of(device, "d"), trace_of(other, "w"), {}, {250, 6000});
        EXPECT_TRUE(diff.comparison.disagreements.empty()) << other;
    }
    // The same traces without a limit disagree, which shows that the agreement above is owed to
    // the limit and not to a comparison that overlooks unfinished calls.
    TraceDiff uncut = diff_traces(trace_of(device, "d"), trace_of(wine, "w"), {}, {250});
    EXPECT_FALSE(uncut.comparison.disagreements.empty());
}

// One disagreement is set up, the value of the wait's result, 258 on the device and 0 on Wine.
// Single passages of the report are searched for, so its layout may change around them but not
// their wording.
TEST(TraceDiff, ReportShowsTheHunkWithContext) {
    TraceDiff diff = diff_traces(trace_of(run(260, 524338, 4102), "d"),
                                 trace_of(run(44, 65600, 1020, 0), "w"), {}, {250});
    std::ostringstream out;
    // The inner 250 is the tolerance; the 50 is the most disagreements to be shown, well above the
    // one there is.
    write_report(out, diff.device, diff.wine, diff.comparison, diff.uses, {{250}, 50});
    std::string text = out.str();
    // Seven on each side because the world's entry is not counted. The total and its four parts
    // must add up: the one disagreement is of the kind "differ".
    EXPECT_NE(text.find("7 device entries, 7 wine entries compared; no known differences; "
                        "1 disagreement (0 only on device, 0 only on wine, 1 differ, 0 in time)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[1] differs: device entry 3 / wine entry 3 at 0 ms"), std::string::npos)
        << text;
    // The entry before it, as context, with the handles renamed.
    EXPECT_NE(text.find("device 2 / wine 2"), std::string::npos) << text;
    // A handle is printed by its kind and a number within that kind, so 260 on the device and 44
    // on Wine both read event#1 and the entry can be shown once for both sides.
    EXPECT_NE(text.find("CreateEventW(lpName: \"E\") -> event#1, error 183"), std::string::npos)
        << text;
    EXPECT_NE(text.find("- device 3"), std::string::npos) << text;
    // A result with a symbol is printed by the symbol, not as 258. Wine's altered result carries
    // the same symbol, so the printed calls look alike and the line that names the differing field
    // is what explains the disagreement.
    EXPECT_NE(text.find("WaitForSingleObject(hHandle: event#1, dwMilliseconds: 3000) -> "
                        "WAIT_TIMEOUT"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("differs in: result"), std::string::npos) << text;

    std::ostringstream none;
    // With a maximum of 0 no disagreement is written out, but the report must still say how many
    // it holds back.
    write_report(none, diff.device, diff.wine, diff.comparison, diff.uses, {{250}, 0});
    EXPECT_NE(none.str().find("1 more not shown (--max 0)"), std::string::npos) << none.str();
}

// Serves both for traces and for rules. The mark "!" described at `text` has a meaning for traces
// alone; the rules are passed to their parser as they stand.
struct BadInput {
    const char* name;
    std::string text; // after the header unless it begins with "!"
    // The beginning of the expected error, not the whole: where a message goes on in the JSON or
    // TOML parser's own words, as after "not JSON: ", those are left open.
    const char* message;
};

const std::vector<BadInput> kBadTraces = {
    {"Empty", "!", "t.jsonl: empty file"},
    {"WrongHeader", "!{\"schema\":\"other\",\"version\":1}\n", "t.jsonl:1: not a trelvane trace"},
    {"NotJsonHeader", "!hello\n", "t.jsonl:1: not a trelvane trace"},
    {"WrongVersion", "!{\"schema\":\"trelvane-trace\",\"version\":2}\n",
     "t.jsonl:1: trace version 2 is not supported"},
    {"MalformedLine",
     "{\"phase\":\"complete\",\"id\":1,\"parent\":null,\"kind\":\"call\",\"name\":\"A\","
     "\"time_ms\":0,\"args\":{},\"end_ms\":0}\n{\"phase\":\"complete\",\"id\":2,\n",
     "t.jsonl:3: not JSON: "},
    {"EmptyLine", "\n", "t.jsonl:2: empty line"},
    {"NotAnObject", "[1]\n", "t.jsonl:2: a record must be a JSON object"},
    {"UnknownPhase", "{\"phase\":\"middle\",\"id\":1}\n", "t.jsonl:2: unknown phase \"middle\""},
    {"EndWithoutBegin",
     "{\"phase\":\"end\",\"id\":5,\"kind\":\"call\",\"name\":\"A\",\"end_ms\":0}\n",
     "t.jsonl:2: entry 5 ends but never began"},
    {"EndNamesAnother",
     "{\"phase\":\"begin\",\"id\":1,\"parent\":null,\"kind\":\"call\",\"name\":\"A\",\"time_ms\":0,"
     "\"args\":{}}\n{\"phase\":\"end\",\"id\":1,\"kind\":\"call\",\"name\":\"B\",\"end_ms\":0}\n",
     "t.jsonl:3: the end of entry 1 names call B, its begin call A"},
    {"DuplicateId",
     "{\"phase\":\"complete\",\"id\":1,\"parent\":null,\"kind\":\"call\",\"name\":\"A\","
     "\"time_ms\":0,\"args\":{},\"end_ms\":0}\n"
     "{\"phase\":\"complete\",\"id\":1,\"parent\":null,\"kind\":\"call\",\"name\":\"A\","
     "\"time_ms\":0,\"args\":{},\"end_ms\":0}\n",
     "t.jsonl:3: entry 1 appears twice"},
    {"ParentNotOpen",
     "{\"phase\":\"complete\",\"id\":2,\"parent\":1,\"kind\":\"call\",\"name\":\"A\","
     "\"time_ms\":0,\"args\":{},\"end_ms\":0}\n",
     "t.jsonl:2: the parent 1 is not an entry open at this point"},
    {"UnknownField",
     "{\"phase\":\"complete\",\"id\":1,\"parent\":null,\"kind\":\"call\",\"name\":\"A\","
     "\"time_ms\":0,\"args\":{},\"end_ms\":0,\"colour\":1}\n",
     "t.jsonl:2: unknown field \"colour\""},
    {"MissingField", "{\"phase\":\"complete\",\"id\":1,\"parent\":null,\"kind\":\"call\"}\n",
     "t.jsonl:2: the record has no \"name\""},
    {"NegativeTime",
     "{\"phase\":\"complete\",\"id\":1,\"parent\":null,\"kind\":\"call\",\"name\":\"A\","
     "\"time_ms\":-1,\"args\":{},\"end_ms\":0}\n",
     "t.jsonl:2: \"time_ms\" must be a whole number from 0"},
    {"UnknownKind",
     "{\"phase\":\"complete\",\"id\":1,\"parent\":null,\"kind\":\"calls\",\"name\":\"A\","
     "\"time_ms\":0,\"args\":{},\"end_ms\":0}\n",
     "t.jsonl:2: unknown kind \"calls\""},
    {"NotUtf8",
     "{\"phase\":\"complete\",\"id\":1,\"parent\":null,\"kind\":\"call\",\"name\":\"\xC3\","
     "\"time_ms\":0,\"args\":{},\"end_ms\":0}\n",
     "t.jsonl:2: not JSON: "},
    {"NestedTooDeep",
     "{\"phase\":\"complete\",\"id\":1,\"parent\":null,\"kind\":\"call\",\"name\":\"A\","
     "\"time_ms\":0,\"args\":{\"a\":" +
         std::string(100000, '[') + std::string(100000, ']') + "},\"end_ms\":0}\n",
     "t.jsonl:2: values nested deeper than 64"},
};

// A class apart from BadRulesTest although the parameter type is the same: in GoogleTest each
// table given to a suite runs through each TEST_P of that suite, so sharing one would feed rules
// to the trace reader.
class BadTraceTest : public testing::TestWithParam<BadInput> {};

TEST_P(BadTraceTest, NamesTheLineAndTheProblem) {
    const BadInput& c = GetParam();
    // The "!" is taken off and the header left out, which is how a case supplies a header of its
    // own. "!" by itself becomes an empty input.
    std::string text = c.text.starts_with("!") ? c.text.substr(1) : kHeader + c.text;
    std::istringstream in(text);
    try {
        read_trace(in, "t.jsonl");
        // Reached when the input was accepted. An exception of another type than InputError is not
        // caught below and fails the test as well.
        FAIL() << "read without an error";
    } catch (const InputError& error) {
        // On failure the real message is printed, which shows at once whether the place or the
        // wording is off.
        EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Traces, BadTraceTest, testing::ValuesIn(kBadTraces),
                         [](const auto& info) { return std::string(info.param.name); });

const std::string kGoodSkip = "[[skip]]\nid = \"a\"\nreason = \"r\"\nsource = \"s\"\nside = "
                              "\"wine\"\nkind = \"call\"\nname = \"X\"\n";

// Places are given as line and column, both from 1. A bad value is reported where the value
// begins, so "left" in the line side = "left" is at column 8, while a missing key has no place of
// its own and is reported at the start of its rule, 1:1. For a missing reason or source, the rule
// stops just before that key, so the keys already given are in order.
const std::vector<BadInput> kBadRules = {
    {"Syntax", "[[skip]\n", "k.toml:1:"},
    {"UnknownTopLevelKey", "[[skips]]\nid = \"a\"\n", "k.toml:1:3: unknown key \"skips\""},
    {"UnknownRuleKey", kGoodSkip + "colour = 1\n",
     "k.toml:8:1: unknown key \"colour\" in [[skip]]"},
    {"BadSide", "[[skip]]\nid = \"a\"\nreason = \"r\"\nsource = \"s\"\nside = \"left\"\n",
     "k.toml:5:8: \"side\" must be \"device\", \"wine\" or \"both\", not \"left\""},
    {"BadKind",
     "[[skip]]\nid = \"a\"\nreason = \"r\"\nsource = \"s\"\nside = \"wine\"\nkind = \"world\"\n",
     "k.toml:6:8: \"kind\" must be \"call\", \"message\" or \"output\", not \"world\""},
    {"MissingReason", "[[skip]]\nid = \"a\"\n", "k.toml:1:1: [[skip]] needs \"reason\""},
    {"MissingSource", "[[skip]]\nid = \"a\"\nreason = \"r\"\n",
     "k.toml:1:1: [[skip]] needs \"source\""},
    {"SameAsParentNotAList", kGoodSkip + "same_as_parent = \"args.hWnd\"\n",
     "k.toml:8:18: \"same_as_parent\" must be a list of field paths, not empty"},
    {"KeepNestedNotABoolean", kGoodSkip + "keep_nested = 1\n",
     "k.toml:8:15: \"keep_nested\" must be true or false"},
    {"NestedIntoNextWithoutRound", kGoodSkip + "nested_into_next = true\n",
     "k.toml:1:1: \"nested_into_next\" needs \"round = true\""},
    {"RoundAndKeepNested", kGoodSkip + "round = true\nkeep_nested = true\n",
     "k.toml:1:1: a [[skip]] rule leaves out a round or keeps what is nested, not both"},
    {"DuplicateId", kGoodSkip + kGoodSkip, "k.toml:9:6: the rule id \"a\" is used twice"},
    {"BadPathRoot", kGoodSkip + "where = { \"arg.x\" = [1] }\n",
     "k.toml:8:11: the path \"arg.x\" must begin with args, out, result, error or returned"},
    {"EmptyPathPart",
     "[[ignore_field]]\nid = \"a\"\nreason = \"r\"\nsource = \"s\"\nname = \"X\"\nfield = "
     "\"args.\"\n",
     "k.toml:6:9: the path \"args.\" has an empty part"},
    {"PathIntoError",
     "[[ignore_field]]\nid = \"a\"\nreason = \"r\"\nsource = \"s\"\nname = \"X\"\nfield = "
     "\"error.code\"\n",
     "k.toml:6:9: the path \"error.code\" goes into error, which has no fields"},
    {"WhereNotAList", kGoodSkip + "where = { \"args.x\" = \"y\" }\n",
     "k.toml:8:22: the accepted values of \"args.x\" must be a list"},
    {"WhereBadValue", kGoodSkip + "where = { \"args.x\" = [1.5] }\n",
     "k.toml:8:23: an accepted value must be a string, an integer or a boolean"},
    {"RulesNotAList", "skip = 3\n", "k.toml:1:8: \"skip\" must be written [[skip]]"},
    {"NotUtf8", "# \xFF\n", "k.toml:1:3: the text is not valid UTF-8"},
};

class BadRulesTest : public testing::TestWithParam<BadInput> {};

TEST_P(BadRulesTest, NamesThePlaceAndTheProblem) {
    const BadInput& c = GetParam();
    try {
        // The returned rules are dropped, since these texts must not get that far.
        parse_known_differences(c.text, "k.toml");
        FAIL() << "read without an error";
    } catch (const InputError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, BadRulesTest, testing::ValuesIn(kBadRules),
                         [](const auto& info) { return std::string(info.param.name); });

// The longest common subsequence's length, the quadratic way.
std::size_t lcs_length(const std::vector<int>& a, const std::vector<int>& b) {
    // One row and one column more than the inputs have elements. Row 0 and column 0 stand for an
    // empty beginning and stay 0, so the loops can look back by one without a special case, and an
    // empty input gives 0.
    std::vector<std::vector<std::size_t>> table(a.size() + 1,
                                                std::vector<std::size_t>(b.size() + 1));
    // table[i][j] is the length for the first i elements of a and the first j of b. Equal last
    // elements add one to the diagonal; otherwise the better of leaving out either one is kept.
    // For {1, 2} and {2, 1} the four cells become 0, 1, 1, 1, so the answer is 1.
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
            table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1
                                               : std::max(table[i - 1][j], table[i][j - 1]);
    return table[a.size()][b.size()];
}

TEST(Alignment, MatchesAsManyAsTheLongestCommonSubsequence) {
    // The fixed seed makes a failing round come up again on the next run. The distributions are
    // left to the standard library by the language, so another library may draw other inputs from
    // the same seed.
    std::mt19937 random(20240601);
    for (int round = 0; round < 3000; ++round) {
        // Lengths from 0 to 24 include empty sequences. The symbols run from 0 to between 1 and 5,
        // depending on the round, so there are two to six different ones; with so few, equal
        // elements abound and there are many ways to align them.
        std::uniform_int_distribution<int> length(0, 24), symbol(0, 1 + round % 5);
        std::vector<int> a(static_cast<std::size_t>(length(random)));
        std::vector<int> b(static_cast<std::size_t>(length(random)));
        for (int& x : a)
            x = symbol(random);
        for (int& x : b)
            x = symbol(random);
        auto matches = align(a, b);
        // Only the number of matches is compared, because several longest subsequences may exist
        // and align may choose any of them. That the chosen one is valid is checked pair by pair
        // below.
        ASSERT_EQ(matches.size(), lcs_length(a, b)) << "round " << round;
        for (std::size_t k = 0; k < matches.size(); ++k) {
            // A pair holds a position in a and the matching position in b.
            auto [i, j] = matches[k];
            // The bounds are checked with fatal assertions before the elements are read at these
            // positions.
            ASSERT_LT(i, a.size());
            ASSERT_LT(j, b.size());
            ASSERT_EQ(a[i], b[j]);
            // Both positions must grow strictly from pair to pair, so no element is used twice and
            // no two matches cross. Without this, a list of equal but disordered pairs could reach
            // the right count. The first pair has none before it to compare with.
            if (k > 0) {
                ASSERT_GT(i, matches[k - 1].first);
                ASSERT_GT(j, matches[k - 1].second);
            }
        }
    }
}

} // namespace
