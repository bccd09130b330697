/*
 * Turns trace entries into text as they arrive, so tests can compare them later without the live
 * values. A call that is announced gets its place when it begins and is overwritten there when it
 * finishes, which keeps callers ahead of the calls nested in them.
 */
#include "TraceRecorder.h"

#include "WorldEventText.h"

#include <utility>

namespace testing_support {

std::string Recorded::arg_text(std::string_view name) const {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (name == args[i].name)
            return arg_texts[i];
    }
    return {};
}

Recorded recorded(const trace::TraceEntry& entry, const emulator::ValueText& values) {
    Recorded r;
    static_cast<trace::TraceEntry&>(r) = entry;
    for (const trace::Field& field : entry.args)
        r.arg_texts.push_back(values.text(field.value));
    if (entry.kind == trace::TraceKind::Output) {
        const trace::Value* line = entry.arg("line");
        r.result_text = line ? line->text() : std::string();
    } else if (entry.kind == trace::TraceKind::World) {
        emulator::append_world_event(r.result_text, entry, values);
    } else if (!entry.returned) {
        r.result_text = "(not returned: the run ended)";
    } else {
        values.append_result(r.result_text, entry);
    }
    if (entry.kind == trace::TraceKind::World) {
        // A world event's text is split at its first colon: "process exited: Aerivo.exe, ..."
        // gives the name "process exited" and the rest as arguments.
        std::size_t colon = r.result_text.find(": ");
        r.matched_name = r.result_text.substr(0, colon);
        r.matched_args = colon == std::string::npos ? "" : r.result_text.substr(colon + 2);
    } else {
        r.matched_name = entry.name;
        for (const std::string& text : r.arg_texts)
            r.matched_args += (r.matched_args.empty() ? "" : ", ") + text;
    }
    return r;
}

std::vector<Recorded> TraceRecorder::take() {
    // The open positions refer to the list being handed over and would be wrong for the new one.
    m_open.clear();
    return std::exchange(m_entries, {});
}

void TraceRecorder::begun(const trace::TraceEntry& entry) {
    // A position is kept, not a pointer, because the vector may move its entries as it grows.
    m_open.push_back(m_entries.size());
    m_entries.push_back(recorded(entry, m_values));
}

void TraceRecorder::finished(const trace::TraceEntry& entry) {
    if (entry.announced && !m_open.empty()) {
        // Calls finish in the reverse order of their beginning, so the last open position is the
        // right one.
        m_entries[m_open.back()] = recorded(entry, m_values);
        m_open.pop_back();
        return;
    }
    m_entries.push_back(recorded(entry, m_values));
}

} // namespace testing_support
