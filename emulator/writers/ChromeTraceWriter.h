// The trace in the trace event format that Perfetto and chrome://tracing open: calls and
// message handling as complete events on the system's thread, the world's events as
// instant events on a track of their own, and metadata that name the process and both
// tracks.
#pragma once

#include "OutputStream.h"

#include "trace/Trace.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace emulator {

class ChromeTraceWriter final : public trace::TraceSink {
public:
    // `process_name` names the process the system's thread belongs to: the system's program.
    ChromeTraceWriter(OutputStream& out, std::string_view process_name);
    ~ChromeTraceWriter() override;

    void begun(const trace::TraceEntry& entry) override;
    void finished(const trace::TraceEntry& entry) override;
    // Closes the event list; done at destruction if not before.
    void close();

private:
    // Device time is in milliseconds, the format's in microseconds. Each beginning and end
    // takes the next nanosecond from the device's millisecond on, so that nesting stays
    // unambiguous for the viewers; times are kept as whole nanoseconds and written as
    // exact decimals of microseconds.
    std::uint64_t next_tick(trace::TimeMs time);
    void write_event(const std::string& event);

    OutputStream& m_out;
    bool m_first = true;
    bool m_closed = false;
    std::uint64_t m_next_tick_ns = 0; // the earliest the next beginning or end may take
    // The start ticks of the open entries that were announced, outermost first.
    std::vector<std::uint64_t> m_starts;
};

} // namespace emulator
