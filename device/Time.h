#pragma once

#include <cstdint>
#include <limits>

namespace device {

// Device time in milliseconds since the device was switched on.
using TimeMs = std::uint64_t;

inline constexpr TimeMs kForever = std::numeric_limits<TimeMs>::max();

} // namespace device
