#include "ChromeTraceWriter.h"

#include "trace/JsonValues.h"

namespace emulator {

using trace::JsonBuffer;
using trace::JsonWriter;
using trace::write_string;
using trace::write_value;

namespace {

constexpr int kProcess = 1;
constexpr int kSystemThread = 1;
constexpr int kWorldTrack = 2;

void write_thread_name(JsonWriter& json, int thread, const char* name) {
    json.StartObject();
    json.Key("ph");
    json.String("M");
    json.Key("name");
    json.String("thread_name");
    json.Key("pid");
    json.Int(kProcess);
    json.Key("tid");
    json.Int(thread);
    json.Key("args");
    json.StartObject();
    json.Key("name");
    json.String(name);
    json.EndObject();
    json.EndObject();
}

void write_args(JsonWriter& json, const trace::TraceEntry& entry) {
    json.Key("args");
    json.StartObject();
    json.Key("id");
    json.Uint64(entry.id);
    if (entry.parent != trace::kNoEntry) {
        json.Key("parent");
        json.Uint64(entry.parent);
    }
    for (const trace::Field& field : entry.args) {
        json.Key(field.name);
        write_value(json, field.value);
    }
    if (!entry.result.is_none()) {
        json.Key("result");
        write_value(json, entry.result);
    }
    if (!entry.returned) {
        json.Key("returned");
        json.Bool(false);
    }
    if (entry.error) {
        json.Key("error");
        json.Uint(*entry.error);
    }
    for (const trace::Field& field : entry.out) {
        json.Key(field.name);
        write_value(json, field.value);
    }
    json.EndObject();
}

} // namespace

ChromeTraceWriter::ChromeTraceWriter(OutputStream& out) : m_out(out) {
    m_out.write("{\"displayTimeUnit\":\"ms\",\"traceEvents\":[\n");
    for (auto [thread, name] :
         {std::pair{kSystemThread, "system thread"}, std::pair{kWorldTrack, "world"}}) {
        JsonBuffer buffer;
        JsonWriter json(buffer);
        write_thread_name(json, thread, name);
        write_event(std::string(buffer.GetString(), buffer.GetSize()));
    }
}

ChromeTraceWriter::~ChromeTraceWriter() {
    close();
}

void ChromeTraceWriter::close() {
    if (m_closed)
        return;
    m_closed = true;
    m_out.write("\n]}\n");
}

double ChromeTraceWriter::next_tick(trace::TimeMs time) {
    if (time != m_tick_ms) {
        m_tick_ms = time;
        m_tick_in_ms = 0;
    }
    return static_cast<double>(time) * 1000.0 + static_cast<double>(m_tick_in_ms++) / 1000.0;
}

void ChromeTraceWriter::write_event(const std::string& event) {
    if (!m_first)
        m_out.write(",\n");
    m_first = false;
    m_out.write(event);
}

void ChromeTraceWriter::begun(const trace::TraceEntry& entry) {
    m_starts.push_back(next_tick(entry.time));
}

void ChromeTraceWriter::finished(const trace::TraceEntry& entry) {
    JsonBuffer buffer;
    JsonWriter json(buffer);
    bool instant = entry.kind == trace::TraceKind::World || entry.kind == trace::TraceKind::Output;
    double start = 0;
    if (entry.announced && !m_starts.empty()) {
        start = m_starts.back();
        m_starts.pop_back();
    } else {
        start = next_tick(entry.time);
    }
    json.StartObject();
    json.Key("name");
    write_string(json, entry.name);
    json.Key("cat");
    json.String(trace::trace_kind_name(entry.kind));
    json.Key("ph");
    json.String(instant ? "i" : "X");
    json.Key("ts");
    json.Double(start);
    if (instant) {
        json.Key("s");
        json.String("t");
    } else {
        json.Key("dur");
        json.Double(next_tick(entry.end) - start);
    }
    json.Key("pid");
    json.Int(kProcess);
    json.Key("tid");
    json.Int(entry.kind == trace::TraceKind::World ? kWorldTrack : kSystemThread);
    write_args(json, entry);
    json.EndObject();
    write_event(std::string(buffer.GetString(), buffer.GetSize()));
}

} // namespace emulator
