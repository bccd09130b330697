#pragma once

#include "Bitmap.h"
#include "Geometry.h"

namespace device {

// What a stretching copy draws at a destination of some size: the part of the destination
// whose pixels come from inside the source bitmap (relative to the destination's top left
// corner) and those pixels. The destination's other pixels keep what they have.
struct StretchedPicture {
    Rect drawn;
    Bitmap pixels; // drawn.width by drawn.height
};

// The source rectangle of `source`, stretched or shrunk to `size` and pairing the pixels as
// the platform does, as far as it falls into `wanted` (relative to the destination's
// corner). Enlarging takes each destination pixel from one source pixel; shrinking combines
// the source pixels of a destination pixel with a bitwise AND (the platform's default
// stretch mode, BLACKONWHITE).
StretchedPicture stretch_picture(const Bitmap& source, Rect source_rect, Size size, Rect wanted);

} // namespace device
