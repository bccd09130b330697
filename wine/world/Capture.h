#pragma once

#include <windows.h>

#include <string>

namespace world {

// What the screen shows inside `rect`, written to `file` as a 24-bpp BMP.
bool capture_screen_rect(const RECT& rect, const std::wstring& file, std::string* error);

} // namespace world
