#pragma once

#include "Layout.h"
#include "Region.h"

#include <vector>

namespace pixels {

// The dialog's client size, and each control's rectangle relative to the dialog's client
// origin, matched by control id: one "geometry" tally for the dialog and one per control
// (the device's in order, then those only Wine has), counting rectangles.
std::vector<RegionTally> compare_geometry(const TopLevelLayout& device, const TopLevelLayout& wine);

} // namespace pixels
