/*
 * Turns a trace entry into the text of a timeline line, appended to the caller's string.
 * append_entry chooses by the entry's kind: output and world events have forms of their own, while
 * calls and messages get a head and then an outcome, two parts that can also be appended
 * separately.
 */
#include "EntryText.h"

#include "WorldEventText.h"

namespace emulator {

void append_entry_time(std::string& line, trace::TimeMs time) {
    std::string digits;
    append_number(digits, time);
    // 6040 has four digits and gets four spaces before it; a time of more than eight digits is
    // written whole and widens the column.
    if (digits.size() < 8)
        line.append(8 - digits.size(), ' ');
    line += digits;
    line += " ms  ";
}

void append_call_head(std::string& line, const trace::TraceEntry& entry, const ValueText& values) {
    if (entry.kind == trace::TraceKind::Message)
        line += "=> ";
    line += entry.name;
    line += '(';
    values.append_fields(line, entry.args, false);
    line += ')';
}

void append_outcome(std::string& line, const trace::TraceEntry& entry, const ValueText& values) {
    // A call without a result still gets an outcome when it has an error or out values; one with
    // none of the three adds nothing.
    if (!entry.returned) {
        line += " = (not returned: the run ended)";
    } else if (!entry.result.is_none() || entry.error || !entry.out.empty()) {
        line += " = ";
        values.append_result(line, entry);
    }
}

void append_entry(std::string& line, const trace::TraceEntry& entry, const ValueText& values) {
    if (entry.kind == trace::TraceKind::Output) {
        line += "stdout: ";
        if (const trace::Value* text = entry.arg("line"))
            line += text->text();
        return;
    }
    if (entry.kind == trace::TraceKind::World) {
        line += "-- ";
        append_world_event(line, entry, values);
        return;
    }
    append_call_head(line, entry, values);
    append_outcome(line, entry, values);
}

} // namespace emulator
