#pragma once

#include "PixelComparison.h"

namespace pixels {

// For people: the device's dialog, Wine's and the differences (red on a faded copy of the
// device's), side by side, each over both windows aligned on the client origin.
Picture diff_image(const PixelComparison& comparison, const Side& device, const Side& wine);

} // namespace pixels
