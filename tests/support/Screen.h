#pragma once

#include "device/Device.h"

namespace testing_support {

// Where the system's control with that id is on the screen.
device::Rect control_rect(device::Device& device, std::uint32_t id);

} // namespace testing_support
