#pragma once

#include "device/Trace.h"

#include <ostream>
#include <string>

namespace emulator {

// One line of the readable timeline.
std::string timeline_line(const device::TraceEntry& entry);
// One JSON object per entry, for tools.
std::string json_line(const device::TraceEntry& entry);

} // namespace emulator
