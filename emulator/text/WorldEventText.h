// The world's events in words, for the timeline.
#pragma once

#include "ValueText.h"

#include "trace/Trace.h"

#include <string>

namespace emulator {

void append_world_event(std::string& out, const trace::TraceEntry& event, const ValueText& values);

} // namespace emulator
