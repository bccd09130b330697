#pragma once

#include <windows.h>

#include <string>

namespace world {

// The process's visible top-level windows, front first, each with its visible children in
// creation order, as the JSON array trelvane-emu --layouts writes for the device: class,
// text, id, the window's and its client area's rectangles on the screen ([left, top, right,
// bottom]), enabled, and whether it has the keyboard focus.
std::string window_layout_json(DWORD process_id);

// Writes window_layout_json(process_id) to `file`; on failure says why in `error`.
bool write_window_layout(DWORD process_id, const std::wstring& file, std::string* error);

// Where a capture's layout goes: "menu.bmp" -> "menu.layout.json".
std::wstring layout_file_for(const std::wstring& capture);

} // namespace world
