#pragma once

#include "trace/Trace.h"

#include <limits>

namespace device {

// Device time in milliseconds since the device was switched on, as the trace records it.
using TimeMs = trace::TimeMs;

inline constexpr TimeMs kForever = std::numeric_limits<TimeMs>::max();

} // namespace device
