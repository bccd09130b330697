// The floor the watch is measured beside: one poll tick's device work done with the device's
// own kinds of data structures, and no trace.
#pragma once

namespace bench {

// Runs `ticks` poll ticks of the model and gives the CPU time they took, in milliseconds.
double tick_model_cpu_ms(long ticks);

} // namespace bench
