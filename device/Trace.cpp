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
    }
    return "call";
}

std::size_t Trace::open_call(TimeMs time, std::string name, std::vector<std::string> args) {
    m_entries.push_back({time, time, TraceKind::Call, std::move(name), std::move(args), {}});
    return m_entries.size() - 1;
}

void Trace::finish_call(std::size_t index, TimeMs end, std::string result) {
    TraceEntry& entry = m_entries.at(index);
    entry.end = end;
    entry.result = std::move(result);
    if (m_listener)
        m_listener(entry);
}

void Trace::add(TraceEntry entry) {
    m_entries.push_back(std::move(entry));
    if (m_listener)
        m_listener(m_entries.back());
}

} // namespace device
