// The timeline: one line per entry as it happens, indented by how deep it is nested.
#pragma once

#include "OutputStream.h"
#include "TraceFilter.h"
#include "ValueText.h"

#include "trace/Trace.h"

#include <string>

namespace emulator {

class TimelinePrinter final : public trace::TraceSink {
public:
    // Live, every line goes out as soon as it is known; otherwise the beginning of an
    // entry that ends with nothing in between is held back and printed with its end.
    TimelinePrinter(OutputStream& out, TraceFilter filter, ValueText values, bool live);

    void begun(const trace::TraceEntry& entry) override;
    void finished(const trace::TraceEntry& entry) override;
    // Prints what is held back.
    void flush();

private:
    void print_pending();
    void emit(std::string& line);
    void append_head(std::string& line, trace::TimeMs time, std::size_t depth) const;

    OutputStream& m_out;
    NameVerdicts m_filter;
    ValueText m_values;
    bool m_live;
    // The shown entries still open, outermost first: whatever comes now happens inside
    // all of them, and is indented by their number.
    std::vector<trace::EntryId> m_open;
    // An entry begun with nothing printed since, held back to be printed with its end; it
    // stays where it is until it is finished.
    const trace::TraceEntry* m_pending = nullptr;
    std::string m_line;
};

} // namespace emulator
