#pragma once

#include "FontFile.h"
#include "Options.h"

namespace emulator {

// Runs one scenario as the command line asks: the timeline on standard output, warnings
// and failed expectations on standard error. Gives the exit status.
int run_scenario(const Options& options);
// The same, with the fonts taken from the shelf and left there for the next run.
int run_scenario(const Options& options, FontShelf& fonts);

} // namespace emulator
