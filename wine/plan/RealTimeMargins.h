// Stories whose outcome hangs on a boundary finer than real time can hold on Wine. The
// device runs in virtual time and decides a boundary to the millisecond; on Wine the system
// runs up to hundreds of ms behind its plan on a busy machine and its timers fire late, so
// an act that close to one of the system's boundaries may fall on either side of it there.
#pragma once

#include "WorldPlan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace world {

// How far from a boundary an act must be to fall on the same side of it on Wine.
inline constexpr std::uint64_t kRealTimeMarginMs = 250;

// The system's own boundaries that acts meet.
inline constexpr std::uint64_t kBootKeyWaitMs = 3000;  // the boot waits this long for a key
inline constexpr std::uint64_t kKeypadPollMs = 100;    // after it, the supervisor polls the
inline constexpr std::uint64_t kKeypadPollWaitMs = 20; // keypad so often, waiting so long
inline constexpr std::uint64_t kDoubleClickMs = 500;   // two taps closer are a double click
// The primary program: the supervisor starts it at the boot's end and looks for its window
// so long after.
inline constexpr const char* kPrimaryPath = "\\SDMMC\\AerivoData\\Aerivo.exe";
inline constexpr std::uint64_t kPrimaryLookupMs = 1000;
// How much longer than the device a busy machine may take to start a program on Wine and
// show its window (measured: up to about a second with every core busy).
inline constexpr std::uint64_t kProgramStartMs = 1000;
// How late the poll's timer may come on Wine and still see a held press.
inline constexpr std::uint64_t kPollLatenessMs = 50;

// One warning for each such act, naming it, the boundary and the margin it would need.
std::vector<std::string> real_time_margin_warnings(const WorldPlan& plan);

} // namespace world
