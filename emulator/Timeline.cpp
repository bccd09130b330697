/*
 * Turns one trace entry into text: timeline_line gives a line for a reader, json_line an object
 * for a program. Both just read the entry and build a new string, adding no line break at the end.
 * The readable form picks its layout by the entry's kind, while the JSON form writes the same
 * fields for each kind.
 */
#include "Timeline.h"

#include <cstdio>

namespace emulator {

namespace {

// Right-aligns the number to eight places so that the lines stand in columns. A longer number
// widens its own line instead of being cut, and even twenty digits fit the buffer.
std::string time_column(device::TimeMs time) {
    char text[32];
    std::snprintf(text, sizeof text, "%8llu ms  ", static_cast<unsigned long long>(time));
    return text;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty())
            out += separator;
        out += part;
    }
    return out;
}

void append_json_string(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

} // namespace

std::string timeline_line(const device::TraceEntry& entry) {
    std::string line = time_column(entry.time);
    switch (entry.kind) {
    case device::TraceKind::Call:
        line += entry.name + "(" + joined(entry.args, ", ") + ")";
        if (!entry.result.empty())
            line += " = " + entry.result;
        // The end is shown just where it differs from the start, so a call that took no device
        // time stays short.
        if (entry.end != entry.time)
            line += "  [returned at " + std::to_string(entry.end) + " ms]";
        break;
    case device::TraceKind::Message:
        line += "=> " + entry.name + "(" + joined(entry.args, ", ") + ")";
        if (entry.end != entry.time)
            line += "  [handled by " + std::to_string(entry.end) + " ms]";
        break;
    case device::TraceKind::Output:
        line += "stdout: " + entry.result;
        break;
    case device::TraceKind::World:
        line += "-- " + entry.name;
        if (!entry.args.empty())
            line += ": " + joined(entry.args, ", ");
        break;
    }
    return line;
}

std::string json_line(const device::TraceEntry& entry) {
    std::string out = "{\"time_ms\":" + std::to_string(entry.time);
    out += ",\"end_ms\":" + std::to_string(entry.end);
    out += ",\"kind\":";
    append_json_string(out, device::trace_kind_name(entry.kind));
    out += ",\"name\":";
    append_json_string(out, entry.name);
    out += ",\"args\":[";
    // Empty args still give "[]", so a reader of the JSON finds the same keys in each object.
    for (std::size_t i = 0; i < entry.args.size(); ++i) {
        if (i)
            out += ',';
        append_json_string(out, entry.args[i]);
    }
    out += "],\"result\":";
    append_json_string(out, entry.result);
    out += '}';
    return out;
}

} // namespace emulator
