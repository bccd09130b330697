#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace world {

// The topmost visible top-level window of the process, or nullptr.
HWND visible_window_of(DWORD process_id);

// A child of `top` by control id or by its exact window text, or nullptr.
HWND control_by_id(HWND top, unsigned id);
HWND control_by_text(HWND top, const std::wstring& text);

POINT centre_of(HWND window);

// The first top-level window of the class in z-order (front first), shown or hidden, of any
// process; the system's dialog, which is "#32770" here, answers to the device's name "Dialog".
HWND top_level_by_class(const std::wstring& class_name);

// The first control with the id of the process's dialogs, front first, shown or hidden.
HWND dialog_control_of(DWORD process_id, unsigned id);

} // namespace world
