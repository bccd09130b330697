// The trace in the trace event format that Perfetto and chrome://tracing open: calls and
// message handling as complete events on the system's thread, the world's events as
// instant events on a track of their own.
#pragma once

#include "OutputStream.h"

#include "trace/Trace.h"

#include <cstdint>
#include <vector>

namespace emulator {

class ChromeTraceWriter final : public trace::TraceSink {
public:
    explicit ChromeTraceWriter(OutputStream& out);
    ~ChromeTraceWriter() override;

    void begun(const trace::TraceEntry& entry) override;
    void finished(const trace::TraceEntry& entry) override;
    // Closes the event list; done at destruction if not before.
    void close();

private:
    // Device time is in milliseconds; within one millisecond each beginning and end takes
    // the next nanosecond, so that nesting stays unambiguous for the viewers.
    double next_tick(trace::TimeMs time);
    void write_event(const std::string& event);

    OutputStream& m_out;
    bool m_first = true;
    bool m_closed = false;
    trace::TimeMs m_tick_ms = 0;
    std::uint64_t m_tick_in_ms = 0;
    // The start ticks of the open entries that were announced, outermost first.
    std::vector<double> m_starts;
};

} // namespace emulator
