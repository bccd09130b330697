// The trace as data: the JSON of each kind of entry, the nesting of entries, the place of
// blocking calls and of what happens during them, the timeline's filters, the Chrome
// export and failing outputs.
#include "ChromeTraceWriter.h"
#include "ScenarioParser.h"
#include "Session.h"
#include "TimelinePrinter.h"
#include "trace/JsonTraceWriter.h"
#include "trace/MessageNames.h"

#include "support/Printers.h"
#include "support/ScenarioRun.h"
#include "support/StandInFont.h"
#include "support/WorldPrograms.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>

namespace {

using testing_support::PrintTo;
using trace::Field;
using trace::TraceEntry;
using trace::TraceKind;
using trace::Value;

using testing_support::kPrograms;

// EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
// After a parse error the document is still returned, and the text printed with the failure shows
// what was wrong with it.
rapidjson::Document parsed(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

// A file that can't be opened reads as an empty text, so a caller sees it as missing content and
// not as an error of its own.
std::string file_text(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string temp_path(const std::string& name) {
    return ::testing::TempDir() + "trelvane-" + name;
}

// The id, parent and times are fixed here and repeated as literals in the JSON tests (7, 3, 4000
// and 4020); a change here must be made there too.
TraceEntry entry(TraceKind kind, const char* name, std::vector<Field> args) {
    TraceEntry e;
    e.id = 7;
    e.parent = 3;
    e.kind = kind;
    e.time = 4000;
    e.end = 4020;
    e.name = name;
    e.args = std::move(args);
    return e;
}

TEST(TraceJson, ACallCarriesNamedTypedArgumentsItsResultItsErrorAndWhatItGaveBack) {
    TraceEntry call = entry(TraceKind::Call, "CreateProcessW",
                            {{"pszImageName", Value::string("\\SDMMC\\AerivoData\\Aerivo.exe")},
                             {"pszCmdLine", Value::pointer(false)},
                             {"fInheritHandles", Value::boolean(false)},
                             {"fdwCreate", Value::number(0)},
                             {"pProcInfo", Value::pointer(true)}});
    call.result = Value::boolean(true);
    // An error code beside a successful result: the record must carry both, since neither one
    // implies the other.
    call.error = 183;
    // The same parameter name stands in the arguments and in the out values: as an argument it is
    // only a pointer, as an out value it is the structure the call filled in.
    call.out.push_back(
        {"pProcInfo",
         Value::structure("PROCESS_INFORMATION",
                          {{"hProcess", Value::handle(0x11C, trace::HandleKind::Process)},
                           {"dwProcessId", Value::number(4198)}})});
    // A "complete" record holds in one object what a "begin" and an "end" record divide between
    // them, so arguments, result and out values can all be checked on it.
    rapidjson::Document json = parsed(trace::json_record(call, "complete"));
    EXPECT_STREQ(json["phase"].GetString(), "complete");
    EXPECT_EQ(json["id"].GetUint64(), 7u);
    EXPECT_EQ(json["parent"].GetUint64(), 3u);
    EXPECT_STREQ(json["kind"].GetString(), "call");
    EXPECT_STREQ(json["name"].GetString(), "CreateProcessW");
    EXPECT_EQ(json["time_ms"].GetUint64(), 4000u);
    EXPECT_EQ(json["end_ms"].GetUint64(), 4020u);
    const auto& args = json["args"];
    EXPECT_STREQ(args["pszImageName"].GetString(), "\\SDMMC\\AerivoData\\Aerivo.exe");
    // A null pointer becomes JSON null, while a pointer that is not null becomes an object saying
    // only that there is one, without an address.
    EXPECT_TRUE(args["pszCmdLine"].IsNull());
    EXPECT_TRUE(args["fInheritHandles"].IsFalse());
    EXPECT_EQ(args["fdwCreate"].GetUint(), 0u);
    EXPECT_TRUE(args["pProcInfo"]["pointer"].IsTrue());
    EXPECT_TRUE(json["result"].IsTrue());
    EXPECT_EQ(json["error"].GetUint(), 183u);
    const auto& info = json["out"]["pProcInfo"];
    EXPECT_STREQ(info["struct"].GetString(), "PROCESS_INFORMATION");
    // A handle is written as an object of its number and its kind, so that a reader can tell it
    // from a plain number such as dwProcessId below.
    EXPECT_EQ(info["hProcess"]["handle"].GetUint(), 0x11Cu);
    EXPECT_STREQ(info["hProcess"]["kind"].GetString(), "process");
    EXPECT_EQ(info["dwProcessId"].GetUint(), 4198u);
}

TEST(TraceJson, EveryKindOfValueIsAJsonValueOfItsOwn) {
    TraceEntry call = entry(TraceKind::Call, "Values",
                            {{"integer", Value::integer(-1)},
                             {"hex", Value::number(0x800000C6, trace::Base::Hex8)},
                             {"rect", Value::rect(0, 0, 239, 50)},
                             {"colour", Value::colour(0x00C0C0C0)},
                             {"symbol", Value::symbol("SW_HIDE", 0)},
                             {"window", Value::handle(0x80032, trace::HandleKind::Window)},
                             {"list", Value::list({Value::number(1), Value::number(2)})},
                             {"message", Value::message(0x0113, 0x80032, 1, 0)},
                             {"bad_utf8", Value::string("a\xFF"
                                                        "b")}});
    rapidjson::Document json = parsed(trace::json_record(call, "begin"));
    const auto& args = json["args"];
    EXPECT_EQ(args["integer"].GetInt(), -1);
    // Base::Hex8 affects only how the value is shown as text. In JSON it stays a plain number, and
    // an unsigned one, as 0x800000C6 doesn't fit a signed 32-bit integer.
    EXPECT_EQ(args["hex"].GetUint(), 0x800000C6u);
    EXPECT_EQ(args["rect"]["right"].GetInt(), 239);
    EXPECT_EQ(args["rect"]["bottom"].GetInt(), 50);
    // Each colour channel is a number of its own: 0xC0 is 192.
    EXPECT_EQ(args["colour"]["g"].GetUint(), 192u);
    EXPECT_STREQ(args["symbol"]["symbol"].GetString(), "SW_HIDE");
    EXPECT_EQ(args["symbol"]["value"].GetInt(), 0);
    EXPECT_STREQ(args["window"]["kind"].GetString(), "window");
    EXPECT_EQ(args["list"].Size(), 2u);
    // The message is decoded from its bits: 0x0113 gives the symbol WM_TIMER, and the first
    // parameter, 1, appears under the name it has for that message, wTimerID.
    EXPECT_STREQ(args["message"]["message"]["symbol"].GetString(), "WM_TIMER");
    EXPECT_EQ(args["message"]["hWnd"]["handle"].GetUint(), 0x80032u);
    EXPECT_EQ(args["message"]["wTimerID"].GetUint(), 1u);
    // 0xFF can't occur in UTF-8, so it is replaced by U+FFFD (EF BF BD) and the JSON stays valid.
    // The literals are split because 'b' is a hex digit and would otherwise join the escape before
    // it.
    EXPECT_STREQ(args["bad_utf8"].GetString(), "a\xEF\xBF\xBD"
                                               "b");
    // A beginning has no end yet; an end repeats only what identifies it.
    EXPECT_FALSE(json.HasMember("end_ms"));
    EXPECT_FALSE(json.HasMember("result"));
    // The entry is the same one, with its arguments and end time set throughout: the phase alone
    // decides which members are written.
    rapidjson::Document end = parsed(trace::json_record(call, "end"));
    EXPECT_FALSE(end.HasMember("args"));
    EXPECT_EQ(end["end_ms"].GetUint64(), 4020u);
}

TEST(TraceJson, MessagesWorldEventsAndOutputAreTypedToo) {
    auto run = testing_support::run_scenario(
        "time_limit_ms = 5000\n" + kPrograms +
        "[[running]]\npath = '\\ResidentFlash\\Pelorin\\program\\Pelorin.exe'\n");
    // Keyed by kind and name, such as "call Process32First", since one name may occur under
    // several kinds. Only the first entry of each key is kept, so the expectations below depend on
    // the order of the run.
    std::map<std::string, rapidjson::Document> first;
    for (const auto& e : run.trace()) {
        std::string key = std::string(trace::trace_kind_name(e.kind)) + " " + std::string(e.name);
        if (!first.count(key))
            first[key] = parsed(trace::json_record(e, "complete"));
    }
    // at() throws if the run had no such entry, which fails the test at once instead of checking
    // an empty document.
    const auto& timer = first.at("message WM_TIMER");
    EXPECT_STREQ(timer["args"]["hWnd"]["kind"].GetString(), "window");
    EXPECT_EQ(timer["args"]["wTimerID"].GetUint(), 2u);
    EXPECT_EQ(timer["result"].GetInt(), 0);
    const auto& started = first.at("world process_started");
    EXPECT_STREQ(started["args"]["exe"].GetString(), "Pelorin.exe");
    EXPECT_TRUE(started["args"]["pid"].IsUint());
    const auto& screen = first.at("world screen");
    EXPECT_STREQ(screen["args"]["front"]["class"].GetString(), "AerivoMain");
    EXPECT_TRUE(screen["args"]["shown"].IsArray());
    const auto& output = first.at("output stdout");
    EXPECT_STREQ(output["args"]["line"].GetString(),
                 "sz = Pelorin.exe; exe = Pelorin.exe; pid = 4102");
    const auto& entry = first.at("call Process32First");
    // lppe goes both ways: the size that the caller set is read among the arguments, the name that
    // the call filled in among the out values.
    EXPECT_EQ(entry["args"]["lppe"]["dwSize"].GetUint(), 564u);
    EXPECT_STREQ(entry["out"]["lppe"]["szExeFile"].GetString(), "Pelorin.exe");
}

// The ancestors of an entry, innermost first, by name.
std::vector<std::string> ancestors(const std::vector<testing_support::Recorded>& trace,
                                   const testing_support::Recorded& of) {
    // An index of the whole trace is built on each call, because an entry knows its parent only by
    // id. The pointers go into the caller's vector, which must not change meanwhile. A parent that
    // is not in the trace makes at() throw.
    std::map<trace::EntryId, const testing_support::Recorded*> by_id;
    for (const auto& e : trace)
        by_id[e.id] = &e;
    std::vector<std::string> names;
    // kNoEntry is the parent of an outermost entry and ends the walk; the entry asked about is not
    // in the result itself.
    for (auto id = of.parent; id != trace::kNoEntry; id = by_id.at(id)->parent)
        names.push_back(std::string(by_id.at(id)->name));
    return names;
}

TEST(TraceNesting, DrawItemStandsInsideTheDispatchAndItsDrawingCallsInsideIt) {
    // The key press at 6000 ms brings up the dialog whose buttons are drawn; the limit of 6300 ms
    // leaves time for its first paint.
    auto run =
        testing_support::run_scenario("time_limit_ms = 6300\n" + kPrograms +
                                      "[keypad]\npress = [{ at_ms = 6000, data = 0x800000C6 }]\n");
    const auto& trace = run.trace();
    // The first one that a paint asks for (a focus that moves is drawn where it moves).
    auto draw = std::find_if(trace.begin(), trace.end(), [&](const auto& e) {
        if (e.kind != TraceKind::Message || e.name != "WM_DRAWITEM")
            return false;
        std::vector<std::string> outer = ancestors(trace, e);
        return std::find(outer.begin(), outer.end(), "WM_PAINT") != outer.end();
    });
    // Must stop the test here, as the lines below dereference `draw`.
    ASSERT_NE(draw, trace.end());
    std::vector<std::string> outer = ancestors(trace, *draw);
    EXPECT_NE(std::find(outer.begin(), outer.end(), "DispatchMessageW"), outer.end());
    // Only direct children count: a drawing call nested in another call inside the draw message
    // would not be found here.
    std::vector<std::string> inside;
    for (const auto& e : trace) {
        if (e.parent == draw->id)
            inside.push_back(std::string(e.name));
    }
    for (const char* name : {"DrawEdge", "StretchBlt", "DrawTextW"})
        EXPECT_NE(std::find(inside.begin(), inside.end(), name), inside.end()) << name;
    // Every entry began no later than it ended, and inside its parent's span.
    std::map<trace::EntryId, const testing_support::Recorded*> by_id;
    for (const auto& e : trace)
        by_id[e.id] = &e;
    for (const auto& e : trace) {
        // Equal times are allowed, since entries are timed in whole milliseconds and many begin
        // and end within the same one.
        EXPECT_LE(e.time, e.end) << e.name;
        if (e.parent != trace::kNoEntry) {
            EXPECT_GE(e.time, by_id.at(e.parent)->time) << e.name;
            EXPECT_LE(e.end, by_id.at(e.parent)->end) << e.name;
        }
    }
}

// Keeps a copy of every entry it is told of, as a sink that keeps the story does.
class CopyKeeper final : public trace::TraceSink {
public:
    // Copying the entry is the point: what is passed in belongs to the trace, and its slot is used
    // again for a later call.
    void begun(const TraceEntry& e) override { begun_copies.push_back(e); }
    void finished(const TraceEntry& e) override { copies.push_back(e); }
    std::vector<TraceEntry> begun_copies;
    std::vector<TraceEntry> copies;
};

// An entry's fields as "name=number" words.
std::string fields_text(std::span<const Field> fields) {
    // Reads each value as an unsigned number, so it suits only fields with numeric values; no
    // fields give an empty string.
    std::string text;
    for (const Field& field : fields)
        text += std::string(text.empty() ? "" : " ") + field.name + "=" +
                std::to_string(field.value.as_unsigned());
    return text;
}

TEST(TraceEntries, KeptCopiesOfACallOwnTheArgumentsTheCallMadeInPlace) {
    trace::Trace trace;
    CopyKeeper keeper;
    trace.add_sink(&keeper);
    // Held in an optional so that reset() below destroys the vector and its buffer while the trace
    // and the copies live on. A copy that still pointed at the caller's arguments would then read
    // freed memory.
    std::optional<std::vector<Field>> args(std::vector<Field>{
        {"hHandle", Value::number(0x11C)}, {"dwMilliseconds", Value::number(20)}});
    TraceEntry& call = trace.open_call(100, "WaitForSingleObject", args->data(), args->size());
    // Announces the call that is still open, so the sink hears its beginning. The second call
    // finishes without this step, which is why there are two finished copies but only one begun.
    trace.time_moves();
    trace.finish(call, 120);
    // The call's own arguments are gone, and its slot serves the next call.
    args.reset();
    // Other values for the same function in the same slot: a first copy that shared the slot's
    // storage would now show 288 and 5.
    std::vector<Field> next{{"hHandle", Value::number(0x120)},
                            {"dwMilliseconds", Value::number(5)}};
    trace.finish(trace.open_call(120, "WaitForSingleObject", next.data(), next.size()), 125);
    next.clear();
    ASSERT_EQ(keeper.copies.size(), 2u);
    ASSERT_EQ(keeper.begun_copies.size(), 1u);
    // 0x11C is 284 and 0x120 is 288.
    EXPECT_EQ(fields_text(keeper.begun_copies[0].args), "hHandle=284 dwMilliseconds=20");
    EXPECT_EQ(fields_text(keeper.copies[0].args), "hHandle=284 dwMilliseconds=20");
    EXPECT_EQ(fields_text(keeper.copies[1].args), "hHandle=288 dwMilliseconds=5");
    // Assignment over an existing entry must copy the fields as deeply as copy construction, which
    // push_back has covered above.
    TraceEntry assigned;
    assigned = keeper.copies[1];
    EXPECT_EQ(fields_text(assigned.args), "hHandle=288 dwMilliseconds=5");
}

TEST(TraceEntries, EachMessageShowsItsOwnParametersWhateverCameBeforeItAtItsDepth) {
    using Bits = trace::MessageBits;
    constexpr std::uint32_t kTimer = 0x0113, kCommand = 0x0111;
    struct Step {
        std::optional<Bits> message; // or a world event without facts at the same depth
    };
    // Each step differs from the one before in a single way: nothing at all, the first parameter,
    // the window, a world event between, the same message again after it, another message, and
    // back to the first. Arguments left over from an earlier entry at this depth would show in one
    // of them.
    const Step steps[] = {{Bits{kTimer, 0x10002, 1, 0}},
                          {Bits{kTimer, 0x10002, 1, 0}},
                          {Bits{kTimer, 0x10002, 2, 0}},
                          {Bits{kTimer, 0x10004, 2, 0}},
                          {std::nullopt},
                          {Bits{kTimer, 0x10004, 2, 0}},
                          {Bits{kCommand, 0x10002, 7, 0}},
                          {Bits{kTimer, 0x10002, 1, 0}}};
    trace::Trace trace;
    CopyKeeper keeper;
    trace.add_sink(&keeper);
    std::vector<std::string> expected;
    for (const Step& step : steps) {
        if (!step.message) {
            // Has no arguments, so a copy of it must show an empty text and not the parameters of
            // the timer message before it.
            trace.record(TraceKind::World, 0, "screen", {});
            expected.push_back("");
            continue;
        }
        // The expected text comes from decoding the same bits into a fresh vector, which nothing
        // earlier can have touched.
        std::vector<Field> decoded;
        trace::decode_message(*step.message, decoded);
        expected.push_back(fields_text(decoded));
        // Opened and finished before the next step, so that every message stands at the same
        // depth.
        trace.finish(trace.open_message(0, *step.message), 0);
    }
    ASSERT_EQ(keeper.copies.size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(fields_text(keeper.copies[i].args), expected[i]) << "step " << i;
}

TEST(TraceValues, TextsOfEveryLengthReadBackAsMadeThroughCopiesAndMoves) {
    // The lengths go from empty over both sides of the 23-byte limit to 300. One text has NUL
    // bytes in it, so its length can't be found by looking for the terminator.
    const std::string texts[] = {"",
                                 "A",
                                 "Abbrechen",
                                 std::string(23, 'x'), // the longest kept in the value itself
                                 std::string(24, 'y'),
                                 "Pelorini Starten \u00e4\u00f6\u00fc\u00df!",
                                 std::string("nul\0inside", 11),
                                 std::string(300, 'z')};
    for (const std::string& text : texts) {
        Value made = Value::string(text);
        Value copied(made);
        // Starts as an integer, so the assignment has to change the type as well as the content.
        Value assigned = Value::integer(7);
        assigned = made;
        Value moved(std::move(copied));
        // Longer than 23 bytes, so the move assignment has to replace a text that is kept outside
        // the value.
        Value reused = Value::string("a longer text that was there before this one came");
        reused = std::move(assigned);
        // `copied` and `assigned` have been moved from and are left out; `made` was only copied
        // from and must be unchanged.
        for (const Value* value : {&made, &moved, &reused}) {
            EXPECT_EQ(value->type(), trace::ValueType::String);
            EXPECT_EQ(value->text(), text) << text.size() << " bytes";
        }
    }
    // A value that is not a string has an empty text; the number is not turned into one.
    EXPECT_EQ(Value::integer(5).text(), "");
}

// What a sink is told, in order: "begin NAME", "end NAME" or "NAME".
class StreamRecorder final : public trace::TraceSink {
public:
    void begun(const TraceEntry& e) override { events.push_back("begin " + std::string(e.name)); }
    void finished(const TraceEntry& e) override {
        // The time is that of the beginning, also for an entry that ends much later. "end " is
        // added only if the beginning was announced, so a plain name means an entry told of in one
        // piece.
        events.push_back((e.announced ? "end " : "") + std::string(e.name) + "@" +
                         std::to_string(e.time));
    }
    std::vector<std::string> events;
};

// A sink that does not hear beginnings: it is told every end all the same, as announced or
// not, as the sinks that hear them are.
class EndsRecorder final : public trace::TraceSink {
public:
    void begun(const TraceEntry& e) override {
        // Words that no other event has: if a beginning reached this sink after all, the
        // comparison in stream_of would fail and show it.
        events.push_back("told begin " + std::string(e.name));
    }
    void finished(const TraceEntry& e) override {
        events.push_back((e.announced ? "end " : "") + std::string(e.name) + "@" +
                         std::to_string(e.time));
    }
    // Tells the trace not to call begun() on this sink. Whether an entry counts as announced must
    // not depend on that answer.
    bool hears_begun() const override { return false; }
    std::vector<std::string> events;
};

std::vector<std::string> stream_of(const std::string& toml, device::ClockMode mode) {
    // Filled in by the parser when it returns no scenario, and printed below as the reason.
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(toml, "test", &error);
    EXPECT_TRUE(scenario) << error.message;
    emulator::Session session(*scenario, mode, &testing_support::stand_in_font());
    EndsRecorder ends;
    StreamRecorder recorder;
    // Added before the sink that hears beginnings, so both kinds listen to one run and can be
    // compared entry by entry.
    session.add_sink(&ends);
    session.add_sink(&recorder);
    session.run();
    std::vector<std::string> recorded_ends;
    // Leaves out the "begin " lines. What remains is what a sink deaf to beginnings should have
    // been told, in the same order and with the same "end " marks.
    std::copy_if(recorder.events.begin(), recorder.events.end(), std::back_inserter(recorded_ends),
                 [](const std::string& event) { return event.rfind("begin ", 0) != 0; });
    EXPECT_EQ(ends.events, recorded_ends);
    return recorder.events;
}

TEST(TraceStreaming, ABlockingCallBeginsBeforeWhatHappensDuringItInVirtualAndRealTime) {
    // A key 150 ms into the boot wait: the shell starts and the dialog runs until the end.
    std::string toml = "time_limit_ms = 400\n" + kPrograms +
                       "[keypad]\npress = [{ at_ms = 150, data = 0x800000C6 }]\n"
                       "[[program]]\npath = '\\Windows\\explorer.exe'\n";
    std::vector<std::string> virtual_run = stream_of(toml, device::ClockMode::Virtual);
    auto wait = std::find(virtual_run.begin(), virtual_run.end(), "begin WaitForSingleObject");
    auto key = std::find(virtual_run.begin(), virtual_run.end(), "keypad_pressed@150");
    // Ends with "@0" because an event carries the time its entry began: the wait starts at 0 ms
    // although the key ends it at 150 ms.
    auto woken = std::find(virtual_run.begin(), virtual_run.end(), "end WaitForSingleObject@0");
    ASSERT_NE(key, virtual_run.end());
    // Iterators into one vector, so "less than" means "told earlier".
    EXPECT_LT(wait, key);
    EXPECT_LT(key, woken);
    EXPECT_LT(woken, std::find(virtual_run.begin(), virtual_run.end(), "begin CDialog::DoModal"));
    // The whole lists are compared, times included, so the real-time run must give the same device
    // times in the same order as the virtual one.
    EXPECT_EQ(stream_of(toml, device::ClockMode::RealTime), virtual_run);
}

// A short story: two copies of the navigator at boot, the menu at 6000 ms, the screen
// locked from it at 7000 ms.
const std::string kStory = "time_limit_ms = 8000\n" + kPrograms + R"(
[[running]]
path = '\ResidentFlash\Pelorin\program\Pelorin.exe'
count = 2
[keypad]
press = [{ at_ms = 6000, data = 0x800000C6 }]
[[tap]]
at_ms = 7000
text = "Bildschirm sperren"
)";

// The timeline of the story with the given filter, as printed; `also` sees the run too.
std::string timeline_with(const emulator::TraceFilter& filter, const std::string& name,
                          trace::TraceSink* also = nullptr) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(kStory, "story", &error);
    EXPECT_TRUE(scenario) << error.message;
    // The caller's name becomes the file's name, so two tests that may run at the same time need
    // different names.
    std::string path = temp_path(name + ".txt");
    {
        emulator::Session session(*scenario, device::ClockMode::Virtual,
                                  &testing_support::stand_in_font());
        emulator::OutputStream out(path);
        emulator::TimelinePrinter printer(out, filter, emulator::ValueText(), false);
        session.add_sink(&printer);
        // Listens to the very run that is printed, so its entries and the printed lines can be
        // matched against each other.
        if (also)
            session.add_sink(also);
        session.run();
        // The printer is flushed before its stream is closed, while there is still somewhere to
        // write the rest of its text.
        printer.flush();
        EXPECT_TRUE(out.close());
    }
    // Read only after the stream is closed, so nothing is left in a buffer; the file is removed
    // once its text is in memory.
    std::string text = file_text(path);
    std::remove(path.c_str());
    return text;
}

// The texts in `present` and `absent` are searched for as plain substrings of the timeline, not as
// globs.
struct FilterCase {
    const char* name;
    emulator::TraceFilter filter;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

// The fixture holds no state: it exists so that each FilterCase runs as a test of its own.
class TimelineFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(TimelineFilter, ShowsWhatItAsksFor) {
    std::string text = timeline_with(GetParam().filter, GetParam().name);
    for (const char* part : GetParam().present)
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text.substr(0, 2000);
    for (const char* part : GetParam().absent)
        EXPECT_EQ(text.find(part), std::string::npos) << part;
}

emulator::TraceFilter quiet() {
    emulator::TraceFilter f;
    f.quiet = true;
    return f;
}

emulator::TraceFilter only(std::vector<TraceKind> kinds) {
    emulator::TraceFilter f;
    f.kinds = std::move(kinds);
    return f;
}

emulator::TraceFilter calls(std::vector<std::string> patterns) {
    emulator::TraceFilter f;
    f.calls = std::move(patterns);
    return f;
}

emulator::TraceFilter excluded(std::vector<std::string> patterns) {
    emulator::TraceFilter f;
    f.excluded = std::move(patterns);
    return f;
}

// Limits by device time alone. In the TimeWindow case, 6000 to 6100 keeps the lines at 6040 ms and
// drops those at 4000 and 7100 ms.
emulator::TraceFilter window(device::TimeMs from, device::TimeMs to) {
    emulator::TraceFilter f;
    f.from = from;
    f.to = to;
    return f;
}

// The cases also pin what a filter leaves alone. Name patterns under Calls and Exclude reach
// messages as well as calls, but world events stay. Quiet drops the message loop, painting and
// string helpers, yet keeps WM_COMMAND. The last argument names each test after its case, so the
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineFilter,
    ::testing::Values(
        FilterCase{"Quiet",
                   quiet(),
                   {"-- keypad pressed", "stdout: sz = Pelorin.exe", "EnableWindow(",
                    "=> WM_COMMAND(", "CreateProcessW("},
                   {"GetMessageW(", "DispatchMessageW(", "WM_PAINT", "DrawEdge(", "wcscmp("}},
        FilterCase{"OnlyWorld",
                   only({TraceKind::World}),
                   {"-- process started", "-- screen: "},
                   {"stdout:", "CreateProcessW(", "=> "}},
        FilterCase{"OnlyCallsAndOutput",
                   only({TraceKind::Call, TraceKind::Output}),
                   {"stdout:", "CreateProcessW("},
                   {"-- ", "=> "}},
        FilterCase{"Calls",
                   calls({"Create*W", "WM_COMMAND"}),
                   {"CreateProcessW(", "CreateEventW(", "=> WM_COMMAND(", "-- screen"},
                   {"ShowWindow(", "=> WM_TIMER"}},
        FilterCase{"Exclude",
                   excluded({"WM_*", "*Message*"}),
                   {"ShowWindow(", "-- screen"},
                   {"=> WM_", "GetMessageW(", "DispatchMessageW("}},
        FilterCase{"TimeWindow",
                   window(6000, 6100),
                   {"    6040 ms", "keypad pressed"},
                   {"    4000 ms", "    7100 ms", "stdout:"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --inside: what happens within the entries it names, under them as headings, and nothing
// else; the other filters pick among what is within.
struct InsideCase {
    // Used for the test's name and, after "inside-", for the file of the timeline.
    const char* name;
    emulator::TraceFilter filter;
    // Stands apart from the filter's pattern, which may be a glob: "WM_DRAW*" is expected to give
    // headings named WM_DRAWITEM.
    const char* heading;  // the name the headings have
    std::size_t at_least; // entries within, shown
};

class TimelineInside : public ::testing::TestWithParam<InsideCase> {};

// The name an entry's line of the timeline begins with: the call's or message's, "--" for
// the world, "stdout" for the output; empty for the line that ends an entry ("<- ...").
std::string line_name(const std::string& text) {
    // For example "=> WM_COMMAND(..." loses its arrow and is cut at the bracket to "WM_COMMAND",
    // "-- process started" is cut at the space to "--", and "stdout: sz" at the colon to "stdout".
    std::string name = text.rfind("=> ", 0) == 0 ? text.substr(3) : text;
    if (name.rfind("<- ", 0) == 0)
        return "";
    return name.substr(0, name.find_first_of("(: "));
}

TEST_P(TimelineInside, ShowsTheNestedEntriesUnderTheirHeadingsAndNothingElse) {
    const InsideCase& c = GetParam();
    testing_support::TraceRecorder recorder;
    std::string text = timeline_with(c.filter, std::string("inside-") + c.name, &recorder);
    // What it should show, found by walking up each entry's parents.
    std::map<trace::EntryId, const TraceEntry*> by_id;
    // The pointers go into the recorder's own vector, which no longer grows now that the run is
    // over.
    for (const auto& e : recorder.entries())
        by_id[e.id] = &e;
    // Only calls and messages can be headings; a world event or an output line with a matching
    // name does not count.
    auto named = [&](const TraceEntry& e) {
        return (e.kind == TraceKind::Call || e.kind == TraceKind::Message) &&
               emulator::glob_matches(c.heading, e.name);
    };
    // A multiset, so that each name must be printed as often as it is expected; the order of the
    // lines is not compared.
    std::multiset<std::string> expected;
    std::size_t within = 0;
    for (const auto& e : recorder.entries()) {
        bool inside = false;
        // Climbs until a heading is found or the outermost entry is passed, so entries at any
        // depth under a heading count as inside.
        for (auto id = e.parent; id != trace::kNoEntry && !inside; id = by_id.at(id)->parent)
            inside = named(*by_id.at(id));
        std::string name = e.kind == TraceKind::World    ? "--"
                           : e.kind == TraceKind::Output ? "stdout"
                                                         : std::string(e.name);
        // A heading is expected whatever the other filters say, and even with nothing shown under
        // it. It is not counted in `within`, which is for the entries it holds.
        if (named(e)) {
            expected.insert(name);
        } else if (inside && c.filter.shows(e)) {
            expected.insert(name);
            ++within;
        }
    }
    // Guards against an empty success: if the story held nothing inside the headings, the two
    // multisets could agree without proving anything.
    EXPECT_GE(within, c.at_least);
    std::multiset<std::string> shown;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // "    6040 ms  " and two spaces a level.
        std::size_t head = line.find(" ms  ");
        ASSERT_NE(head, std::string::npos) << line;
        // 5 is the length of " ms  ", so `rest` begins with the indentation and `depth` is the
        // number of spaces in it.
        std::string rest = line.substr(head + 5);
        std::size_t depth = rest.find_first_not_of(' ');
        std::string name = line_name(rest.substr(depth));
        // The closing "<- " line of an entry belongs to one already counted when it began.
        if (name.empty())
            continue;
        shown.insert(name);
        // A heading may stand at the left edge, but what it holds must be indented.
        if (name != c.heading) {
            EXPECT_GT(depth, 0u) << "not under a heading: " << line;
        }
    }
    EXPECT_EQ(shown, expected) << text.substr(0, 3000);
}

// Takes a finished filter by value and adds the patterns to it, so it can be wrapped around
// calls() or quiet() to combine the two.
emulator::TraceFilter inside(std::vector<std::string> patterns, emulator::TraceFilter f = {}) {
    f.inside = std::move(patterns);
    return f;
}

// In WithCalls the call pattern names only DrawTextW, yet the WM_DRAWITEM headings must still
// appear. The numbers are lower bounds, so the story may draw more without breaking the cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineInside,
    ::testing::Values(InsideCase{"Everything", inside({"WM_DRAW*"}), "WM_DRAWITEM", 50},
                      InsideCase{"WithCalls", inside({"WM_DRAWITEM"}, calls({"DrawTextW"})),
                                 "WM_DRAWITEM", 5},
                      InsideCase{"WithQuiet", inside({"WM_COMMAND"}, quiet()), "WM_COMMAND", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The timeline keeps each name's verdict: it must be the filter's for every entry, whatever
// kind it is and however its name came (a text of the entry's own, reused with another name).
TEST(TimelineFilter, KeptVerdictsAreTheFiltersForEveryKindAndName) {
    emulator::TraceFilter filter;
    filter.quiet = true;
    filter.kinds = {TraceKind::Call, TraceKind::Message, TraceKind::World};
    filter.excluded = {"Create*"};
    filter.from = 100;
    emulator::NameVerdicts verdicts(filter);
    struct Case {
        TraceKind kind;
        const char* name;
        trace::TimeMs time;
    };
    // ShowWindow comes as a call, a message and a world event, so a verdict kept by name alone
    // would be wrong for some of them. It also comes at 50 ms, before the filter's start of 100,
    // so the time has to be looked at again for each entry.
    const Case cases[] = {
        {TraceKind::Call, "ShowWindow", 200},     {TraceKind::Call, "ShowWindow", 50},
        {TraceKind::Message, "ShowWindow", 200},  {TraceKind::World, "ShowWindow", 200},
        {TraceKind::Message, "WM_COMMAND", 200},  {TraceKind::Call, "WM_COMMAND", 200},
        {TraceKind::Call, "CreateProcessW", 200}, {TraceKind::World, "process_started", 200},
        {TraceKind::Output, "stdout", 200},       {TraceKind::Message, "0x0401", 200},
        {TraceKind::Call, "GetMessageW", 200},    {TraceKind::Call, "SetTimer", 200},
    };
    // One entry serves all the cases, so names set through own_name() follow one another in the
    // same entry.
    TraceEntry entry;
    // Passes with the names as texts of the entry's own, then as the literals, then both.
    for (int pass = 0; pass < 4; ++pass) {
        for (const Case& c : cases) {
            entry.kind = c.kind;
            entry.time = c.time;
            // Passes 0 and 2 use the entry's own text and pass 1 the literals. Pass 3 mixes them:
            // the literal for every case at 200 ms, the own text for the one at 50 ms.
            if (pass == 1 || (pass == 3 && c.time == 200))
                entry.name = c.name;
            else
                entry.own_name(c.name);
            EXPECT_EQ(verdicts.shows(entry), filter.shows(entry))
                << trace::trace_kind_name(c.kind) << " " << c.name << " at " << c.time;
        }
    }
    // A shorter name at the same place is another name.
    const char* const show_window = "ShowWindow";
    entry.kind = TraceKind::Call;
    entry.time = 200;
    // Both views begin at the same address: ten characters are "ShowWindow", four are "Show". A
    // verdict found by the address alone would answer for the wrong name, and going back and forth
    // shows that neither replaces the other for good.
    for (std::size_t length : {10, 4, 10, 4}) {
        entry.name = std::string_view(show_window, length);
        EXPECT_EQ(verdicts.shows(entry), length == 10) << entry.name;
    }
}

// A time of the Chrome file, written as the exact decimal of whole nanoseconds in
// microseconds ("6000000.001", "3000000"), in nanoseconds; nullopt for anything else, among
// it the noise of binary floating point ("0.0010000000000000009").
std::optional<std::uint64_t> exact_nanoseconds(const std::string& text) {
    std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // True for an empty part too, so emptiness is tested separately below.
    auto digits = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Only the shortest exact form passes: "1.", "1.50" and ".5" are refused, as are more than
    // three decimals, which would be finer than a nanosecond.
    if (whole.empty() || !digits(whole) || !digits(fraction) || fraction.size() > 3 ||
        (point != std::string::npos && (fraction.empty() || fraction.back() == '0')))
        return std::nullopt;
    // Padding on the right makes the fraction whole nanoseconds: "0.5" becomes "500", so 500 ns,
    // and "6000000.001" gives 6000000001.
    fraction.resize(3, '0');
    return std::stoull(whole) * 1000 + std::stoull(fraction);
}

TEST(ChromeTrace, CompleteMetadataExactTimesAndTheNestingIntact) {
    std::string path = temp_path("chrome-trace.json");
    // Declared outside the block because the recorder dies with it; the entries are copied here as
    // plain TraceEntry values, without the recorder's texts.
    std::map<std::uint64_t, TraceEntry> entries;
    {
        emulator::ScenarioError error;
        auto scenario = emulator::parse_scenario("time_limit_ms = 6300\n" + kPrograms +
                                                     "[keypad]\npress = [{ at_ms = 6000, "
                                                     "data = 0x800000C6 }]\n",
                                                 "test", &error);
        emulator::Session session(*scenario, device::ClockMode::Virtual,
                                  &testing_support::stand_in_font());
        emulator::OutputStream out(path);
        emulator::ChromeTraceWriter writer(out, "Trelvane.exe");
        testing_support::TraceRecorder recorder;
        session.add_sink(&writer);
        session.add_sink(&recorder);
        session.run();
        // The writer is closed first, while its stream is still open, and only then the stream,
        // whose result tells whether everything was written.
        writer.close();
        ASSERT_TRUE(out.close());
        for (const auto& e : recorder.entries())
            entries[e.id] = e;
    }
    // Numbers as their text, to see the digits as written.
    rapidjson::Document json;
    // With this flag every number is read as a string, ids and sort indexes included, so
    // GetString() is used for them all below. Read as a double, a time would no longer show how it
    // was written.
    json.Parse<rapidjson::kParseNumbersAsStringsFlag>(file_text(path).c_str());
    ASSERT_FALSE(json.HasParseError());
    ASSERT_TRUE(json.HasMember("traceEvents"));
    struct Span {
        std::uint64_t start, end, parent;
    };
    std::map<std::uint64_t, Span> spans;
    std::map<std::string, std::vector<std::string>> names; // metadata: the names given
    std::size_t instants = 0;
    for (const auto& event : json["traceEvents"].GetArray()) {
        // Metadata events are held to the same list, so they need a time and a thread as well.
        for (const char* key : {"name", "cat", "ph", "ts", "pid", "tid", "args"})
            ASSERT_TRUE(event.HasMember(key)) << key;
        std::string phase = event["ph"].GetString();
        if (phase == "M") {
            EXPECT_STREQ(event["cat"].GetString(), "__metadata");
            const auto& args = event["args"];
            std::string value =
                args.HasMember("name") ? args["name"].GetString() : args["sort_index"].GetString();
            names[event["name"].GetString()].push_back(value);
            continue;
        }
        auto start = exact_nanoseconds(event["ts"].GetString());
        ASSERT_TRUE(start) << event["ts"].GetString();
        std::uint64_t id = std::stoull(event["args"]["id"].GetString());
        // at() throws for an id the recorder never saw, so an event that belongs to no entry fails
        // the test.
        const TraceEntry& entry = entries.at(id);
        EXPECT_STREQ(event["cat"].GetString(), trace::trace_kind_name(entry.kind));
        // Within the device millisecond it began in.
        EXPECT_EQ(*start / 1'000'000, entry.time) << entry.name;
        if (phase == "i") {
            ++instants;
            continue;
        }
        ASSERT_EQ(phase, "X");
        auto duration = exact_nanoseconds(event["dur"].GetString());
        ASSERT_TRUE(duration) << event["dur"].GetString();
        // Even a call that begins and ends in the same millisecond must have a length, or nothing
        // could be nested strictly inside it.
        EXPECT_GT(*duration, 0u);
        EXPECT_EQ((*start + *duration) / 1'000'000, entry.end) << entry.name;
        spans[id] = {*start, *start + *duration, entry.parent};
    }
    using Names = std::vector<std::string>;
    EXPECT_EQ(names["process_name"], Names{"Trelvane.exe"});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(names["thread_name"], (Names{"system thread", "world"}));
    EXPECT_EQ(names["thread_sort_index"], (Names{"0", "1"}));
    // Calls and messages have a duration and become spans; everything else is an instant. The two
    // counts below together account for every recorded entry.
    std::size_t calls = 0;
    for (const auto& [id, e] : entries)
        calls += e.kind == TraceKind::Call || e.kind == TraceKind::Message;
    EXPECT_EQ(spans.size(), calls);
    EXPECT_EQ(instants, entries.size() - calls);
    for (const auto& [id, span] : spans) {
        auto parent = spans.find(span.parent);
        // No span has this parent's id, as for an outermost entry, so there is nothing to compare
        // with.
        if (parent == spans.end())
            continue;
        // Strict, unlike the millisecond check in TraceNesting: a viewer nests by time alone, so a
        // child that shared an edge with its parent could be drawn in the wrong place.
        EXPECT_GT(span.start, parent->second.start) << id;
        EXPECT_LT(span.end, parent->second.end) << id;
    }
}

// /dev/full is a Linux device that opens normally and refuses every write with ENOSPC, so a full
// disk can be tested without filling one.
TEST(OutputStream, AFullDiskIsNoticed) {
    emulator::OutputStream out("/dev/full");
    ASSERT_TRUE(out.is_open());
    // One small write may only reach a buffer. The loop goes on until the failure shows, at most
    // 10000 lines of 23 bytes, or 230000 bytes.
    for (int i = 0; i < 10000 && !out.failed(); ++i)
        out.write("a line of the timeline\n");
    // close() must still report the earlier failure, and the reason must remain readable after it.
    EXPECT_FALSE(out.close());
    EXPECT_EQ(out.error(), "No space left on device");
}

} // namespace
