#pragma once

#include "device/Device.h"

#include <functional>
#include <vector>

namespace emulator {

// The first control of the system's top-level windows, front first, that `matches`; the
// system's windows exist only while it runs, so they are looked for when needed.
device::Window* find_system_control(device::Device& device,
                                    const std::function<bool(const device::Window&)>& matches);

// The controls shown now on the system's shown top-level windows, front first.
std::vector<const device::Window*> shown_system_controls(device::Device& device);

} // namespace emulator
