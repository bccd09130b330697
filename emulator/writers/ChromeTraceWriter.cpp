/*
 * Streams trace entries as one JSON object whose event array is opened in the constructor and
 * ended by close. begun only reserves a start tick; finished builds the whole event and writes it,
 * so nested calls appear in the output before the call around them. Both draw from one rising
 * nanosecond counter, which keeps events within the same millisecond apart. The output stream is
 * borrowed: it must outlive the writer and is not closed here.
 */
#include "ChromeTraceWriter.h"

#include "trace/JsonValues.h"

#include <algorithm>
#include <charconv>

namespace emulator {

using trace::JsonBuffer;
using trace::JsonWriter;
using trace::write_string;
using trace::write_value;

namespace {

constexpr int kProcess = 1;
constexpr int kSystemThread = 1;
constexpr int kWorldTrack = 2;
constexpr std::uint64_t kNanosecondsPerMs = 1'000'000;

// Nanoseconds as the exact decimal of microseconds: 6000000.001, 3000000, 0.01. Written as
// text, not through binary floating point, which cannot hold most of these values.
void write_microseconds(JsonWriter& json, std::uint64_t nanoseconds) {
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, nanoseconds / 1000).ptr;
    if (unsigned fraction = nanoseconds % 1000) {
        *end++ = '.';
        // Writes digits from the hundreds down and stops when nothing is left, which drops
        // trailing zeros but keeps leading ones: 10 ns gives 0 and 1, hence 0.01, and 1 ns gives
        // 0.001. The longest 64-bit value takes 21 characters, well within the buffer.
        for (unsigned digit = 100; fraction; digit /= 10) {
            *end++ = static_cast<char>('0' + fraction / digit);
            fraction %= digit;
        }
    }
    // The length is passed along, so the text needs no terminator.
    json.RawValue(text, static_cast<std::size_t>(end - text), rapidjson::kNumberType);
}

// A metadata event: what the viewers call the process or a track, and where they put it.
std::string metadata(const char* name, int thread, const char* key, const trace::Value& value) {
    JsonBuffer buffer;
    JsonWriter json(buffer);
    json.StartObject();
    json.Key("name");
    json.String(name);
    json.Key("cat");
    json.String("__metadata");
    json.Key("ph");
    json.String("M");
    json.Key("ts");
    json.Int(0);
    json.Key("pid");
    json.Int(kProcess);
    json.Key("tid");
    json.Int(thread);
    json.Key("args");
    json.StartObject();
    json.Key(key);
    write_value(json, value);
    json.EndObject();
    json.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Gathers everything known of an entry in one args object: its id and parent, the inputs, the
// outcome, then the outputs. Optional parts are left out when absent, and "returned" appears only
// when it is false.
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
    // Tests whether an error was recorded, not its value, so a recorded error of 0 is written too.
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

ChromeTraceWriter::ChromeTraceWriter(OutputStream& out, std::string_view process_name)
    : m_out(out) {
    m_out.write("{\"displayTimeUnit\":\"ms\",\"traceEvents\":[\n");
    write_event(metadata("process_name", kSystemThread, "name",
                         trace::Value::string(std::string(process_name))));
    // The system's thread above the world's track.
    std::int64_t sort_index = 0;
    // The sort index counts up in the order of this list: 0 for the system's thread, 1 for the
    // world's track.
    for (auto [thread, name] :
         {std::pair{kSystemThread, "system thread"}, std::pair{kWorldTrack, "world"}}) {
        write_event(metadata("thread_name", thread, "name", trace::Value::string(name)));
        write_event(metadata("thread_sort_index", thread, "sort_index",
                             trace::Value::integer(sort_index++)));
    }
}

ChromeTraceWriter::~ChromeTraceWriter() {
    close();
}

void ChromeTraceWriter::close() {
    // Makes a second call harmless, as the destructor calls this again after an explicit close.
    // Entries must not finish after this point, since write_event would put them behind the end of
    // the array.
    if (m_closed)
        return;
    m_closed = true;
    m_out.write("\n]}\n");
}

std::uint64_t ChromeTraceWriter::next_tick(trace::TimeMs time) {
    // With two ticks asked for at 5 ms, the first is 5000000 and the second 5000001. The counter
    // never goes back, even when a later entry carries an earlier time.
    std::uint64_t tick = std::max(time * kNanosecondsPerMs, m_next_tick_ns);
    m_next_tick_ns = tick + 1;
    return tick;
}

void ChromeTraceWriter::write_event(const std::string& event) {
    // The comma goes before each event but the first, so the array is valid whenever it is closed.
    if (!m_first)
        m_out.write(",\n");
    m_first = false;
    m_out.write(event);
}

void ChromeTraceWriter::begun(const trace::TraceEntry& entry) {
    // Kept as a stack: announced entries must finish in the reverse order of their beginning for
    // each to get back its own start.
    m_starts.push_back(next_tick(entry.time));
}

void ChromeTraceWriter::finished(const trace::TraceEntry& entry) {
    JsonBuffer buffer;
    JsonWriter json(buffer);
    bool instant = entry.kind == trace::TraceKind::World || entry.kind == trace::TraceKind::Output;
    std::uint64_t start = 0;
    // An entry that was not announced has no stored start and takes its tick only now.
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
    write_microseconds(json, start);
    if (instant) {
        json.Key("s");
        // Limits the instant event's mark to its own track.
        json.String("t");
    } else {
        json.Key("dur");
        // The end takes a tick after the start, so even a call that takes no device time lasts at
        // least 1 ns. An outer call at 5 ms with one inner call gets ticks 0 and 3 past 5000000,
        // the inner one 1 and 2, giving 0.003 and 0.001 microseconds.
        write_microseconds(json, next_tick(entry.end) - start);
    }
    json.Key("pid");
    json.Int(kProcess);
    json.Key("tid");
    // Output entries are instant as well but stay on the system's thread.
    json.Int(entry.kind == trace::TraceKind::World ? kWorldTrack : kSystemThread);
    write_args(json, entry);
    json.EndObject();
    write_event(std::string(buffer.GetString(), buffer.GetSize()));
}

} // namespace emulator
