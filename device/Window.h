#pragma once

#include "Process.h"

#include <cstdint>
#include <string>

namespace device {

using WindowHandle = std::uint32_t;

// A window on the device and the process that owns it.
struct Window {
    WindowHandle handle = 0;
    std::u16string class_name;
    std::u16string title;
    ProcessId owner = 0;
    bool enabled = true;
    bool visible = true;
};

} // namespace device
