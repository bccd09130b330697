// The supervisor looks for the window of the program it started a fixed time after starting
// it. On a busy machine Wine may take longer than that to start the program and show its
// window, and the lookup finds none where the device's found one: a real-time boundary the
// run on Wine did not meet, not a disagreement of the two platforms.
#pragma once

#include "TraceDiff.h"

#include <optional>
#include <string>

namespace differential {

struct LateWindow {
    std::size_t device_entry = 0; // indexes into the traces' entries
    std::size_t wine_entry = 0;
};

// Where the first disagreement is a FindWindowW that found a window on the device and none
// on Wine.
std::optional<LateWindow> late_window(const TraceDiff& diff);

std::string describe(const LateWindow& late, const TraceDiff& diff);

} // namespace differential
