// A trace entry in words, as the timeline shows it.
#pragma once

#include "ValueText.h"

#include "trace/Trace.h"

#include <string>

namespace emulator {

// When the entry began, right-aligned as the timeline's lines begin: "    6040 ms  ".
void append_entry_time(std::string& line, trace::TimeMs time);
// The call or message with its arguments: "ShowWindow(dialog, SW_HIDE)", "=> WM_COMMAND(...)".
void append_call_head(std::string& line, const trace::TraceEntry& entry, const ValueText& values);
// What it gave back: " = FALSE (error 18)", nothing for what gives nothing, or a note that
// the run ended before it returned.
void append_outcome(std::string& line, const trace::TraceEntry& entry, const ValueText& values);
// A complete entry on one line: a call or message with its outcome, "stdout: ..." for a
// line of output, "-- ..." for the world.
void append_entry(std::string& line, const trace::TraceEntry& entry, const ValueText& values);

} // namespace emulator
