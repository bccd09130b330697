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

} // namespace world
