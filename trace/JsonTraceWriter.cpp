/*
 * Turns trace entries into JSON text, one object to a line, and hands each finished line to a
 * LineOutput. The constructor writes a header line with the schema's name and version, so that
 * line comes before all records. An entry that was announced gives a begin line and later an end
 * line with the same id; one that was not gives a single complete line when it finishes.
 */
#include "trace/JsonTraceWriter.h"

#include "trace/JsonValues.h"

namespace trace {

namespace {

void write_record(JsonWriter& json, const trace::TraceEntry& entry, const char* phase) {
    // The phases are told apart by their first letter: "begin" fails the second test, "end" fails
    // the first, and "complete" passes both, so its record carries the keys of both halves.
    bool begins = phase[0] != 'e';
    bool ends = phase[0] != 'b';
    json.StartObject();
    json.Key("phase");
    json.String(phase);
    json.Key("id");
    json.Uint64(entry.id);
    if (begins) {
        json.Key("parent");
        if (entry.parent == trace::kNoEntry)
            json.Null();
        else
            json.Uint64(entry.parent);
    }
    json.Key("kind");
    json.String(trace::trace_kind_name(entry.kind));
    json.Key("name");
    write_string(json, entry.name);
    if (begins) {
        json.Key("time_ms");
        json.Uint64(entry.time);
        json.Key("args");
        write_fields(json, entry.args);
    }
    if (ends) {
        json.Key("end_ms");
        json.Uint64(entry.end);
        bool has_result =
            entry.kind == trace::TraceKind::Call || entry.kind == trace::TraceKind::Message;
        if (has_result && !entry.returned) {
            json.Key("returned");
            json.Bool(false);
        } else if (has_result && !entry.result.is_none()) {
            json.Key("result");
            write_value(json, entry.result);
        }
        if (entry.error) {
            json.Key("error");
            json.Uint(*entry.error);
        }
        if (!entry.out.empty()) {
            json.Key("out");
            write_fields(json, entry.out);
        }
    }
    json.EndObject();
}

} // namespace

std::string json_record(const trace::TraceEntry& entry, const char* phase) {
    JsonBuffer buffer;
    JsonWriter json(buffer);
    write_record(json, entry, phase);
    return std::string(buffer.GetString(), buffer.GetSize());
}

JsonTraceWriter::JsonTraceWriter(LineOutput& out) : m_out(out) {
    m_json.StartObject();
    m_json.Key("schema");
    m_json.String("trelvane-trace");
    m_json.Key("version");
    m_json.Int(kTraceSchemaVersion);
    m_json.EndObject();
    m_buffer.Put('\n');
    m_out.write(std::string_view(m_buffer.GetString(), m_buffer.GetSize()));
}

void JsonTraceWriter::write(const trace::TraceEntry& entry, const char* phase) {
    // A RapidJSON writer takes one root value, so it has to be reset before each record; clearing
    // the buffer drops the line before.
    m_buffer.Clear();
    m_json.Reset(m_buffer);
    write_record(m_json, entry, phase);
    m_buffer.Put('\n');
    m_out.write(std::string_view(m_buffer.GetString(), m_buffer.GetSize()));
}

void JsonTraceWriter::begun(const trace::TraceEntry& entry) {
    write(entry, "begin");
}

void JsonTraceWriter::finished(const trace::TraceEntry& entry) {
    // Trace::announce_pending sets the flag before it calls begun, so an "end" line has its
    // "begin" line before it.
    write(entry, entry.announced ? "end" : "complete");
}

} // namespace trace
