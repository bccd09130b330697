#pragma once

#include "Gdi.h"
#include "WindowSystem.h"

namespace device {

// Registers the predefined button class: its buttons draw themselves, or are drawn by their
// parent when owner-drawn, and hear double taps.
void register_button_class(WindowSystem& system, Gdi& gdi);

} // namespace device
