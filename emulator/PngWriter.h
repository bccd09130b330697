#pragma once

#include "device/Bitmap.h"

#include <string>

namespace emulator {

// Writes the picture as an 8-bit RGB PNG file; on failure says why in `error`.
bool write_png(const std::string& path, const device::Bitmap& picture, std::string* error);

} // namespace emulator
