// Times written in seconds where milliseconds are meant: a scenario that reads, but whose run
// would not be the one its author had in mind.
#pragma once

#include "Scenario.h"

#include <toml++/toml.h>

#include <string>
#include <vector>

namespace emulator {

// Below this, every time of a scenario together looks like seconds.
inline constexpr device::TimeMs kSecondsLikeTimes = 100;
// The supervisor's wait for a key at boot.
inline constexpr device::TimeMs kBootKeyWait = 3000;

// Warnings, each "file:line:column: what", when the scenario's times look written in seconds:
// every time it gives (time_limit_ms and the *_ms times of its entries, holds aside) is
// under 100 ms and one is not 0; or, failing that, its time limit ends the run within the
// boot's 3000 ms wait for a key, though nothing ends that wait earlier (a key on the keypad
// before the limit, the keypad's event set at boot, a fault of the event or of the wait).
std::vector<std::string> seconds_warnings(const toml::table& root, const Scenario& scenario);

} // namespace emulator
