// Where the system's windows are on a screenshot: for comparing the picture with one taken
// elsewhere, part by part.
#pragma once

#include "device/Device.h"

#include <string>

namespace emulator {

// The system's visible top-level windows, front first, each with its visible children, as
// JSON: class, text, id, the window's and its client area's rectangles on the screen
// ([left, top, right, bottom]), enabled, and whether it has the keyboard focus.
std::string screen_layout_json(device::Device& device);

// Where a screenshot's layout goes: "menu.png" -> "menu.layout.json".
std::string layout_file_for(const std::string& screenshot);

} // namespace emulator
