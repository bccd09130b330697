#pragma once

#include "device/Bitmap.h"

#include <string>

namespace emulator {

// Writes the picture as an 8-bit RGB PNG file, under a temporary name in its folder renamed
// to `path` once complete; on failure what was at `path` is left as it was, and `error` says
// why.
bool write_png(const std::string& path, const device::Bitmap& picture, std::string* error);

} // namespace emulator
