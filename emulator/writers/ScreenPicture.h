#pragma once

#include "device/Bitmap.h"
#include "files/Picture.h"

namespace emulator {

// The device's picture (the screen, a window's surface) as a picture file holds it.
files::Picture picture_of(const device::Bitmap& bitmap);

} // namespace emulator
