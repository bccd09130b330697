#pragma once

#include "ValueText.h"

#include "trace/Trace.h"

#include <string>
#include <vector>

namespace testing_support {

// An entry of a run as the tests compare it: the typed entry, and its arguments and
// result as the timeline writes them without handle labels.
struct Recorded : trace::TraceEntry {
    std::vector<std::string> arg_texts;
    std::string result_text; // the result, the error and the out values; a world event's words
    // What a sequence table compares: for a world event, the words before the first ": "
    // and those after it; for anything else, the name and the arguments.
    std::string matched_name;
    std::string matched_args;

    // The text of an argument by its parameter name, or an empty string.
    std::string arg_text(std::string_view name) const;
};

// Keeps every entry of a run, in the order the entries began.
class TraceRecorder final : public trace::TraceSink {
public:
    void begun(const trace::TraceEntry& entry) override;
    void finished(const trace::TraceEntry& entry) override;

    const std::vector<Recorded>& entries() const { return m_entries; }
    // The entries so far, leaving the recorder empty for the next run.
    std::vector<Recorded> take();

private:
    std::vector<Recorded> m_entries;
    // Where the announced entries still open stand in `m_entries`.
    std::vector<std::size_t> m_open;
    emulator::ValueText m_values;
};

Recorded recorded(const trace::TraceEntry& entry, const emulator::ValueText& values);

} // namespace testing_support
