#pragma once

#include <windows.h>

#include <string>

namespace world {

// What the screen shows inside `rect`, written to `file` as a 24-bpp BMP.
bool capture_screen_rect(const RECT& rect, const std::wstring& file, std::string* error);

// A switched-off screen inside `rect`: black, as the device's screen is then, whatever the
// windows hold; written as capture_screen_rect writes.
bool capture_dark_rect(const RECT& rect, const std::wstring& file, std::string* error);

} // namespace world
