// A Wine side that stopped short of the device's: its trace ends, or never began, while the
// device's goes on, as when the program stalls in a call on Wine or never gets going. That
// is a fault of the run on Wine, not a disagreement of the two platforms.
#pragma once

#include "TraceDiff.h"

#include <cstdint>
#include <optional>
#include <string>

namespace differential {

struct StoppedShort {
    std::size_t device_entries = 0;   // those of the device after Wine's last agreeing entry
    std::uint64_t device_from_ms = 0; // when the first of them began
};

// Where the steps after the last agreeing pair hold only the device's entries (or pairs in
// which Wine's call never returned), the device went on with them more than the time
// check's growth before `time_limit_ms` (a stall, not a boundary at the run's end), and
// Wine's trace saw nothing from about then on (counting its lag at that pair).
std::optional<StoppedShort> stopped_short(const TraceDiff& diff, const TimeCheck& time,
                                          std::optional<std::uint64_t> time_limit_ms);

std::string describe(const StoppedShort& stop, const TraceDiff& diff);

} // namespace differential
