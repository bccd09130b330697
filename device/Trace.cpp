/*
 * Keeps the timeline of trace entries and passes them to a listener. A call takes its place when
 * it is opened and gets its end and result later, through the index handed out then, so entries
 * added in between stand after it.
 */
#include "Trace.h"

namespace device {

const char* trace_kind_name(TraceKind kind) {
    switch (kind) {
    case TraceKind::Call:
        return "call";
    case TraceKind::Output:
        return "output";
    case TraceKind::World:
        return "world";
    case TraceKind::Message:
        return "message";
    }
    return "call";
}

std::size_t Trace::open_call(TimeMs time, std::string name, std::vector<std::string> args,
                             TraceKind kind) {
    m_entries.push_back({time, time, kind, std::move(name), std::move(args), {}});
    return m_entries.size() - 1;
}

void Trace::finish_call(std::size_t index, TimeMs end, std::string result) {
    // at() throws if the index is past the end, as after clear().
    TraceEntry& entry = m_entries.at(index);
    entry.end = end;
    entry.result = std::move(result);
    if (m_listener)
        m_listener(entry);
    // Calls nest, so without retention the one finishing is always the last one open.
    if (!m_keep && index + 1 == m_entries.size())
        m_entries.pop_back();
}

void Trace::add(TraceEntry entry) {
    // Nothing is stored here, so the indexes of open calls stay valid.
    if (!m_keep) {
        if (m_listener)
            m_listener(entry);
        return;
    }
    m_entries.push_back(std::move(entry));
    if (m_listener)
        m_listener(m_entries.back());
}

} // namespace device
