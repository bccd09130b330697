#pragma once

#include "StretchedPicture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace device {

// The stretched copies made of one bitmap, kept for the next copy of the same source
// rectangle at the same size while the bitmap's pixels stay as they were: the menu draws
// the same pictures at the same sizes at every repaint.
class StretchCache {
public:
    // At most this many copies, each of at most a screen's worth of pixels, are kept.
    static constexpr std::size_t kMostKept = 4;
    static constexpr long long kLargestKept = 1 << 17;

    // The whole destination's picture, kept or made now; nothing when it is too large to
    // keep, to be drawn from the bitmap instead.
    const StretchedPicture* picture(const Bitmap& source, Rect source_rect, Size size);

private:
    struct Kept {
        Rect source_rect;
        Size size;
        StretchedPicture picture;
    };

    std::uint64_t m_generation = 0; // of the bitmap the copies were made from
    std::vector<Kept> m_kept;       // the oldest first
};

} // namespace device
