// The trace as JSON Lines: a header, then one object per record as entries happen.
#pragma once

#include "trace/JsonValues.h"
#include "trace/LineOutput.h"
#include "trace/Trace.h"

#include <string>

namespace trace {

inline constexpr int kTraceSchemaVersion = 1;

class JsonTraceWriter final : public trace::TraceSink {
public:
    explicit JsonTraceWriter(LineOutput& out);

    void begun(const trace::TraceEntry& entry) override;
    void finished(const trace::TraceEntry& entry) override;

private:
    void write(const trace::TraceEntry& entry, const char* phase);

    LineOutput& m_out;
    // Kept between records, so that their memory is reused.
    JsonBuffer m_buffer;
    JsonWriter m_json{m_buffer};
};

// One record as its line (without the newline): "begin", "end" or "complete".
std::string json_record(const trace::TraceEntry& entry, const char* phase);

} // namespace trace
