// The end of a run as both sides see it: the device stops at its time limit, while on Wine
// the world ends the program from outside at about the same time. What began from the
// limit on (the device's clean-up after it) is left out, and what was still open at the
// limit counts as not returned on either side.
#pragma once

#include "Trace.h"

#include <cstdint>

namespace differential {

void cut_at_time_limit(Trace& trace, std::uint64_t limit_ms);

} // namespace differential
