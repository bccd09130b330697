#pragma once

#include "Time.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace device {

enum class TraceKind {
    Call,    // a platform call the system made
    Output,  // a line the system wrote to its standard output
    World,   // something the world outside the system did
    Message, // a message delivered to one of the system's windows
};

const char* trace_kind_name(TraceKind kind);

struct TraceEntry {
    TimeMs time = 0; // when the call was made, or the line or happening came
    TimeMs end = 0;  // when the call returned
    TraceKind kind = TraceKind::Call;
    std::string name;
    std::vector<std::string> args;
    std::string result;
};

// Everything that happened on the device, in the order it began: the timeline of a run
// and the tests' source of truth.
class Trace {
public:
    using Listener = std::function<void(const TraceEntry&)>;

    // A call is opened when it is made and finished when it returns, so calls made
    // while it blocks (by actors) are ordered after it, and listeners see it complete.
    std::size_t open_call(TimeMs time, std::string name, std::vector<std::string> args,
                          TraceKind kind = TraceKind::Call);
    void finish_call(std::size_t index, TimeMs end, std::string result);
    void add(TraceEntry entry);

    const std::vector<TraceEntry>& entries() const { return m_entries; }
    // Without retention entries only reach the listener, so a long run keeps no history.
    void set_retention(bool keep) { m_keep = keep; }
    void set_listener(Listener listener) { m_listener = std::move(listener); }
    void clear() { m_entries.clear(); }

private:
    std::vector<TraceEntry> m_entries;
    Listener m_listener;
    bool m_keep = true;
};

} // namespace device
