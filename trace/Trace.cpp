/*
 * Opens, announces and finishes trace entries, which sit in slots used as a stack. open leaves an
 * entry on the stack for its caller to finish, while record opens and finishes one with the same
 * time. Sinks that want to hear of beginnings are told by announce_pending, which goes through the
 * open entries from the bottom of the stack up.
 */
#include "trace/Trace.h"

#include <stdexcept>

namespace trace {

const char* trace_kind_name(TraceKind kind) {
    switch (kind) {
    case TraceKind::Call:
        return "call";
    case TraceKind::Message:
        return "message";
    case TraceKind::Output:
        return "output";
    case TraceKind::World:
        return "world";
    }
    return "call";
}

TraceEntry::TraceEntry(const TraceEntry& other) {
    *this = other;
}

TraceEntry& TraceEntry::operator=(const TraceEntry& other) {
    if (this == &other)
        return *this;
    id = other.id;
    parent = other.parent;
    kind = other.kind;
    time = other.time;
    end = other.end;
    args = other.args;
    result = other.result;
    out = other.out;
    error = other.error;
    returned = other.returned;
    announced = other.announced;
    // A name that views the other entry's own text must not be copied as a view, or it would
    // dangle once that entry changes or goes. Addresses are compared because m_owned_name can hold
    // old text while the name views something else.
    if (!other.m_owned_name.empty() && other.name.data() == other.m_owned_name.data())
        own_name(other.m_owned_name);
    else
        name = other.name;
    return *this;
}

void TraceEntry::own_name(std::string text) {
    // The text is stored before the view is taken; giving a new text ends views of the old one.
    m_owned_name = std::move(text);
    name = m_owned_name;
}

const Value* TraceEntry::arg(std::string_view name) const {
    for (const Field& field : args) {
        if (name == field.name)
            return &field.value;
    }
    return nullptr;
}

void Trace::add_level() {
    // Each entry is allocated by itself, so references to open entries stay good when the vector
    // of slots grows.
    m_slots.push_back(std::make_unique<TraceEntry>());
}

void Trace::finished_out_of_order() {
    throw std::logic_error("trace: an entry finished out of order");
}

TraceEntry& Trace::open(TraceKind kind, TimeMs time, std::string_view name,
                        std::vector<Field>&& args) {
    TraceEntry& entry = push(kind, time, name);
    entry.args = std::move(args);
    return entry;
}

void Trace::record(TraceKind kind, TimeMs time, std::string_view name, Arguments args) {
    finish(open(kind, time, name, args), time);
}

void Trace::record(TraceKind kind, TimeMs time, std::string_view name, std::vector<Field>&& args) {
    finish(open(kind, time, name, std::move(args)), time);
}

void Trace::announce_pending() {
    // m_announced counts the slots already announced, so no open entry is begun twice: with a
    // depth of 3 and 1 announced, slots 1 and 2 are told now.
    for (; m_announced < m_depth; ++m_announced) {
        TraceEntry& entry = *m_slots[m_announced];
        entry.announced = true;
        for (TraceSink* sink : m_begun_sinks)
            sink->begun(entry);
    }
}

} // namespace trace
