#pragma once

#include "Window.h"

#include <string>
#include <vector>

namespace device {

std::string window_handle_text(WindowHandle handle);
// A message's window and parameters, readably: "0x00080012", "WA_ACTIVE", ...
std::vector<std::string> message_arguments(const Message& message);

} // namespace device
