#pragma once

#include "Process.h"

#include <functional>

namespace device {

// What the window system asks of the device it runs on, and nothing more: which process is
// the system's (0 before it starts), a running process by id (0 or an ended one gives
// nothing), and whether the display is on.
struct DeviceFacts {
    std::function<ProcessId()> system_process;
    std::function<const Process*(ProcessId)> running_process;
    std::function<bool()> screen_on;
};

} // namespace device
