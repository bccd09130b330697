#pragma once

#include "ActLog.h"
#include "WorldPlan.h"

#include <windows.h>

namespace world {

// Creates the program's main window: the plan's class and title, at its rect or over the
// whole screen. Logs what becomes of it (created, disabled, enabled).
HWND create_main_window(const PlanWindow& window, ActLog& log);

} // namespace world
