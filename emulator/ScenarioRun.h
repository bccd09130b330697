#pragma once

#include "Options.h"

namespace emulator {

// Runs one scenario as the command line asks: the timeline on standard output, warnings
// and failed expectations on standard error. Gives the exit status.
int run_scenario(const Options& options);

} // namespace emulator
