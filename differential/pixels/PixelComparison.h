#pragma once

#include "Layout.h"
#include "Region.h"

#include "files/Picture.h"

#include <optional>
#include <vector>

namespace pixels {

using files::Picture;
using files::Rgb;

// One side: its picture, and where its dialog is on it. The device's picture is the whole
// screen; Wine's is the dialog's window, frame included.
struct Side {
    const Picture& picture;
    const TopLevelLayout& dialog;
    int origin_x = 0; // where the dialog's window begins on the picture, in screen coordinates
    int origin_y = 0;
};

struct PixelComparison {
    std::vector<RegionTally> regions; // geometry, border, background, then each button's parts
    Box shown;                        // the union of both windows, relative to the client origin
    std::vector<bool> differing;      // by point of `shown`, rows from the top
};

// Aligns the two pictures on the dialog's client origin and compares them region by region,
// the regions built from the device's layout. Pixels differ when any channel differs by more
// than `tolerance`. With `text_shift`, each control's text is compared by its ink, aligned
// within that many pixels (see match_text), instead of pixel by pixel.
PixelComparison compare_pixels(const Side& device, const Side& wine, int tolerance,
                               std::optional<int> text_shift = std::nullopt);

} // namespace pixels
