// The program's clock: its trace counts from the moment the program starts, as the device's
// counts from its boot.
#pragma once

namespace platform {

// Fixes that moment and announces it to the world that started the program
// (native/StartSignal.h). Without it the clock counts from the program's first entry.
void start_program_clock();

} // namespace platform
