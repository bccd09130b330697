/*
 * Writes finished trace entries as readable text. If the environment names a file that can be
 * opened, a sink on the program's trace receives the entries; it ignores their beginning and, at
 * their end, builds the whole line in a string before writing it. Values are rendered recursively,
 * because structures and lists hold further values. Lines follow the order in which entries
 * finish, so a call made inside another stands above the one around it.
 */
#include "TraceLines.h"

#include "Win32Context.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

class TraceLines final : public trace::TraceSink {
public:
    explicit TraceLines(std::FILE* file) : m_file(file) {}
    void begun(const trace::TraceEntry&) override {}
    void finished(const trace::TraceEntry& entry) override;

private:
    std::FILE* m_file;
};

// Declared ahead because append_fields and append_value call each other.
void append_value(std::string& out, const trace::Value& value);

void append_fields(std::string& out, const std::vector<trace::Field>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += ", ";
        out += fields[i].name;
        out += '=';
        append_value(out, fields[i].value);
    }
}

// Output beyond 63 characters is cut, so this is for short, bounded pieces; text of free length is
// appended directly. The longest rectangle, with four numbers of 11 characters, takes 51.
void append_format(std::string& out, const char* format, auto... values) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, values...);
    out += buffer;
}

void append_value(std::string& out, const trace::Value& value) {
    using trace::ValueType;
    switch (value.type()) {
    case ValueType::None:
        out += "-";
        break;
    case ValueType::Integer:
        append_format(out, "%" PRId64, value.as_integer());
        break;
    case ValueType::Unsigned:
        // Every base but decimal prints as hexadecimal without padding, so 5 gives 0x5 for both
        // Hex2 and Hex8.
        append_format(out, value.base() == trace::Base::Decimal ? "%" PRIu64 : "0x%" PRIx64,
                      value.as_unsigned());
        break;
    case ValueType::Boolean:
        out += value.as_boolean() ? "TRUE" : "FALSE";
        break;
    case ValueType::String:
        out += '"';
        out += value.text();
        out += '"';
        break;
    case ValueType::Handle:
        append_format(out, "%s:0x%08" PRIx32, trace::handle_kind_name(value.handle_kind()),
                      value.as_handle());
        break;
    case ValueType::Rect:
        append_format(out, "(%" PRId32 ",%" PRId32 ")-(%" PRId32 ",%" PRId32 ")", value.left(),
                      value.top(), value.right(), value.bottom());
        break;
    case ValueType::Colour:
        append_format(out, "#%06" PRIx32, value.as_colour());
        break;
    case ValueType::Symbol:
        out += value.name();
        break;
    case ValueType::Pointer:
        out += value.is_present() ? "ptr" : "NULL";
        break;
    case ValueType::Structure:
        out += value.name();
        out += '{';
        append_fields(out, value.fields());
        out += '}';
        break;
    case ValueType::List:
        out += '[';
        for (std::size_t i = 0; i < value.items().size(); ++i) {
            if (i)
                out += ", ";
            append_value(out, value.items()[i]);
        }
        out += ']';
        break;
    case ValueType::Message: {
        const trace::MessageBits& message = value.as_message();
        // Written in three pieces because at full width the message would take 84 characters, more
        // than the buffer of append_format holds.
        append_format(out, "msg 0x%04" PRIx32 " window 0x%08" PRIx32, message.id, message.window);
        append_format(out, " wParam 0x%" PRIx64, message.wparam);
        append_format(out, " lParam 0x%" PRIx64, static_cast<std::uint64_t>(message.lparam));
        break;
    }
    }
}

void TraceLines::finished(const trace::TraceEntry& entry) {
    std::string line;
    append_format(line, "%" PRIu64 "-%" PRIu64 " ", entry.time, entry.end);
    line += trace::trace_kind_name(entry.kind);
    line += ' ';
    line += entry.name;
    line += '(';
    append_fields(line, entry.args);
    line += ')';
    if (!entry.result.is_none()) {
        line += " -> ";
        append_value(line, entry.result);
    }
    if (!entry.out.empty()) {
        line += " gives ";
        append_fields(line, entry.out);
    }
    // The error is optional and not compared with zero: a recorded code of 0 still prints as
    // "error 0".
    if (entry.error)
        append_format(line, " error %" PRIu32, *entry.error);
    if (!entry.returned)
        line += " (did not return)";
    line += '\n';
    std::fputs(line.c_str(), m_file);
    // Flushed line by line, so a run that is cut short keeps the entries finished before.
    std::fflush(m_file);
}

} // namespace

// TraceFile.cpp defines the same function, so a program can link only one of the two.
void trace_to_file_from_environment() {
    const char* path = std::getenv("TRELVANE_TRACE");
    if (!path || !*path)
        return;
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        std::fprintf(stderr, "Trelvane: TRELVANE_TRACE: cannot open '%s' for writing\n", path);
        return;
    }
    static TraceLines sink(file);
    program_trace().add_sink(&sink);
}

} // namespace platform
