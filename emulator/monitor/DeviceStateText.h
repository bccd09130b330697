// The device as the monitor's state command tells it, on one line.
#pragma once

#include "ValueText.h"

#include "device/Device.h"

#include <string>

namespace emulator::monitor {

// "time 6040 ms; running; in front: dialog; shown: dialog, AerivoMain (Aerivo.exe); keypad
// event: set, data 0x800000C6": the device time, whether the clock is paused, the window in
// front, the shown top-level windows front first, and the keypad driver's event.
std::string device_state_text(device::Device& device, device::TimeMs time, bool paused,
                              const ValueText& values);

} // namespace emulator::monitor
