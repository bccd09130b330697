// The trace as data: the JSON of each kind of entry, the nesting of entries, the place of
// blocking calls and of what happens during them, the timeline's filters, the Chrome
// export and failing outputs.
#include "ChromeTraceWriter.h"
#include "ScenarioParser.h"
#include "Session.h"
#include "TimelinePrinter.h"
#include "trace/JsonTraceWriter.h"

#include "support/Printers.h"
#include "support/ScenarioRun.h"
#include "support/StandInFont.h"
#include "support/WorldPrograms.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using testing_support::PrintTo;
using trace::Field;
using trace::TraceEntry;
using trace::TraceKind;
using trace::Value;

using testing_support::kPrograms;

rapidjson::Document parsed(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

std::string file_text(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string temp_path(const std::string& name) {
    return ::testing::TempDir() + "trelvane-" + name;
}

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
    call.error = 183;
    call.out.push_back(
        {"pProcInfo",
         Value::structure("PROCESS_INFORMATION",
                          {{"hProcess", Value::handle(0x11C, trace::HandleKind::Process)},
                           {"dwProcessId", Value::number(4198)}})});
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
    EXPECT_TRUE(args["pszCmdLine"].IsNull());
    EXPECT_TRUE(args["fInheritHandles"].IsFalse());
    EXPECT_EQ(args["fdwCreate"].GetUint(), 0u);
    EXPECT_TRUE(args["pProcInfo"]["pointer"].IsTrue());
    EXPECT_TRUE(json["result"].IsTrue());
    EXPECT_EQ(json["error"].GetUint(), 183u);
    const auto& info = json["out"]["pProcInfo"];
    EXPECT_STREQ(info["struct"].GetString(), "PROCESS_INFORMATION");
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
    EXPECT_EQ(args["hex"].GetUint(), 0x800000C6u);
    EXPECT_EQ(args["rect"]["right"].GetInt(), 239);
    EXPECT_EQ(args["rect"]["bottom"].GetInt(), 50);
    EXPECT_EQ(args["colour"]["g"].GetUint(), 192u);
    EXPECT_STREQ(args["symbol"]["symbol"].GetString(), "SW_HIDE");
    EXPECT_EQ(args["symbol"]["value"].GetInt(), 0);
    EXPECT_STREQ(args["window"]["kind"].GetString(), "window");
    EXPECT_EQ(args["list"].Size(), 2u);
    EXPECT_STREQ(args["message"]["message"]["symbol"].GetString(), "WM_TIMER");
    EXPECT_EQ(args["message"]["hWnd"]["handle"].GetUint(), 0x80032u);
    EXPECT_EQ(args["message"]["wTimerID"].GetUint(), 1u);
    EXPECT_STREQ(args["bad_utf8"].GetString(), "a\xEF\xBF\xBD"
                                               "b");
    // A beginning has no end yet; an end repeats only what identifies it.
    EXPECT_FALSE(json.HasMember("end_ms"));
    EXPECT_FALSE(json.HasMember("result"));
    rapidjson::Document end = parsed(trace::json_record(call, "end"));
    EXPECT_FALSE(end.HasMember("args"));
    EXPECT_EQ(end["end_ms"].GetUint64(), 4020u);
}

TEST(TraceJson, MessagesWorldEventsAndOutputAreTypedToo) {
    auto run = testing_support::run_scenario(
        "time_limit_ms = 5000\n" + kPrograms +
        "[[running]]\npath = '\\ResidentFlash\\Pelorin\\program\\Pelorin.exe'\n");
    std::map<std::string, rapidjson::Document> first;
    for (const auto& e : run.trace()) {
        std::string key = std::string(trace::trace_kind_name(e.kind)) + " " + std::string(e.name);
        if (!first.count(key))
            first[key] = parsed(trace::json_record(e, "complete"));
    }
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
    EXPECT_EQ(entry["args"]["lppe"]["dwSize"].GetUint(), 564u);
    EXPECT_STREQ(entry["out"]["lppe"]["szExeFile"].GetString(), "Pelorin.exe");
}

// The ancestors of an entry, innermost first, by name.
std::vector<std::string> ancestors(const std::vector<testing_support::Recorded>& trace,
                                   const testing_support::Recorded& of) {
    std::map<trace::EntryId, const testing_support::Recorded*> by_id;
    for (const auto& e : trace)
        by_id[e.id] = &e;
    std::vector<std::string> names;
    for (auto id = of.parent; id != trace::kNoEntry; id = by_id.at(id)->parent)
        names.push_back(std::string(by_id.at(id)->name));
    return names;
}

TEST(TraceNesting, DrawItemStandsInsideTheDispatchAndItsDrawingCallsInsideIt) {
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
    ASSERT_NE(draw, trace.end());
    std::vector<std::string> outer = ancestors(trace, *draw);
    EXPECT_NE(std::find(outer.begin(), outer.end(), "DispatchMessageW"), outer.end());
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
        EXPECT_LE(e.time, e.end) << e.name;
        if (e.parent != trace::kNoEntry) {
            EXPECT_GE(e.time, by_id.at(e.parent)->time) << e.name;
            EXPECT_LE(e.end, by_id.at(e.parent)->end) << e.name;
        }
    }
}

// What a sink is told, in order: "begin NAME", "end NAME" or "NAME".
class StreamRecorder final : public trace::TraceSink {
public:
    void begun(const TraceEntry& e) override { events.push_back("begin " + std::string(e.name)); }
    void finished(const TraceEntry& e) override {
        events.push_back((e.announced ? "end " : "") + std::string(e.name) + "@" +
                         std::to_string(e.time));
    }
    std::vector<std::string> events;
};

std::vector<std::string> stream_of(const std::string& toml, device::ClockMode mode) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(toml, "test", &error);
    EXPECT_TRUE(scenario) << error.message;
    emulator::Session session(*scenario, mode, &testing_support::stand_in_font());
    StreamRecorder recorder;
    session.add_sink(&recorder);
    session.run();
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
    auto woken = std::find(virtual_run.begin(), virtual_run.end(), "end WaitForSingleObject@0");
    ASSERT_NE(key, virtual_run.end());
    EXPECT_LT(wait, key);
    EXPECT_LT(key, woken);
    EXPECT_LT(woken, std::find(virtual_run.begin(), virtual_run.end(), "begin CDialog::DoModal"));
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

// The timeline of the story with the given filter, as printed.
std::string timeline_with(const emulator::TraceFilter& filter, const std::string& name) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(kStory, "story", &error);
    EXPECT_TRUE(scenario) << error.message;
    std::string path = temp_path(name + ".txt");
    {
        emulator::Session session(*scenario, device::ClockMode::Virtual,
                                  &testing_support::stand_in_font());
        emulator::OutputStream out(path);
        emulator::TimelinePrinter printer(out, filter, emulator::ValueText(), false);
        session.add_sink(&printer);
        session.run();
        printer.flush();
        EXPECT_TRUE(out.close());
    }
    std::string text = file_text(path);
    std::remove(path.c_str());
    return text;
}

struct FilterCase {
    const char* name;
    emulator::TraceFilter filter;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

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

emulator::TraceFilter window(device::TimeMs from, device::TimeMs to) {
    emulator::TraceFilter f;
    f.from = from;
    f.to = to;
    return f;
}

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
    const Case cases[] = {
        {TraceKind::Call, "ShowWindow", 200},     {TraceKind::Call, "ShowWindow", 50},
        {TraceKind::Message, "ShowWindow", 200},  {TraceKind::World, "ShowWindow", 200},
        {TraceKind::Message, "WM_COMMAND", 200},  {TraceKind::Call, "WM_COMMAND", 200},
        {TraceKind::Call, "CreateProcessW", 200}, {TraceKind::World, "process_started", 200},
        {TraceKind::Output, "stdout", 200},       {TraceKind::Message, "0x0401", 200},
        {TraceKind::Call, "GetMessageW", 200},    {TraceKind::Call, "SetTimer", 200},
    };
    TraceEntry entry;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            entry.kind = c.kind;
            entry.time = c.time;
            entry.own_name(c.name);
            EXPECT_EQ(verdicts.shows(entry), filter.shows(entry))
                << trace::trace_kind_name(c.kind) << " " << c.name << " at " << c.time;
        }
    }
}

TEST(ChromeTrace, ReadsBackWithEveryCallClosedAndTheNestingIntact) {
    std::string path = temp_path("chrome-trace.json");
    std::size_t calls = 0;
    {
        emulator::ScenarioError error;
        auto scenario = emulator::parse_scenario("time_limit_ms = 6300\n" + kPrograms +
                                                     "[keypad]\npress = [{ at_ms = 6000, "
                                                     "data = 0x800000C6 }]\n",
                                                 "test", &error);
        emulator::Session session(*scenario, device::ClockMode::Virtual,
                                  &testing_support::stand_in_font());
        emulator::OutputStream out(path);
        emulator::ChromeTraceWriter writer(out);
        testing_support::TraceRecorder recorder;
        session.add_sink(&writer);
        session.add_sink(&recorder);
        session.run();
        writer.close();
        ASSERT_TRUE(out.close());
        for (const auto& e : recorder.entries())
            calls += e.kind == TraceKind::Call || e.kind == TraceKind::Message;
    }
    rapidjson::Document json = parsed(file_text(path));
    ASSERT_TRUE(json.HasMember("traceEvents"));
    struct Span {
        double start, end;
        std::uint64_t parent;
    };
    std::map<std::uint64_t, Span> spans;
    for (const auto& event : json["traceEvents"].GetArray()) {
        std::string phase = event["ph"].GetString();
        if (phase != "X")
            continue;
        double start = event["ts"].GetDouble();
        double duration = event["dur"].GetDouble();
        EXPECT_GT(duration, 0.0);
        const auto& args = event["args"];
        spans[args["id"].GetUint64()] = {start, start + duration,
                                         args.HasMember("parent") ? args["parent"].GetUint64() : 0};
    }
    EXPECT_EQ(spans.size(), calls);
    for (const auto& [id, span] : spans) {
        auto parent = spans.find(span.parent);
        if (parent == spans.end())
            continue;
        EXPECT_GT(span.start, parent->second.start) << id;
        EXPECT_LT(span.end, parent->second.end) << id;
    }
}

TEST(OutputStream, AFullDiskIsNoticed) {
    emulator::OutputStream out("/dev/full");
    ASSERT_TRUE(out.is_open());
    for (int i = 0; i < 10000 && !out.failed(); ++i)
        out.write("a line of the timeline\n");
    EXPECT_FALSE(out.close());
    EXPECT_EQ(out.error(), "No space left on device");
}

} // namespace
