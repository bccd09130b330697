// What the framework keeps for the running program: its application object, its
// resource module and the map of temporary window objects.
#pragma once

#include <afxwin.h>

namespace platform {

struct FrameworkState {
    CWinApp* app = nullptr;
    HINSTANCE instance = nullptr;
    HINSTANCE resources = nullptr;
};

FrameworkState& framework_state();

// Temporary window objects made by CWnd::FromHandle; they live until the program ends.
CWnd* temporary_window(HWND hWnd);
void delete_temporary_windows();

} // namespace platform
