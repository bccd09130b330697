/*
 * Looks for a kept copy with the same source rectangle and size, and stretches a new one when
 * there is none. The pointer returned holds until a later call changes the list.
 */
#include "StretchCache.h"

#include <algorithm>

namespace device {

const StretchedPicture* StretchCache::picture(const Bitmap& source, Rect source_rect, Size size) {
    // Multiplied in 64 bits to avoid overflow; 512 x 256 = 131072 is just kept.
    if (size.width <= 0 || size.height <= 0 ||
        static_cast<long long>(size.width) * size.height > kLargestKept)
        return nullptr;
    if (source.generation() != m_generation) {
        m_kept.clear();
        m_generation = source.generation();
    }
    auto found = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& kept) {
        return kept.source_rect == source_rect && kept.size == size;
    });
    if (found != m_kept.end())
        return &found->picture;
    // Drops the copy made first, however recently it was used.
    if (m_kept.size() == kMostKept)
        m_kept.erase(m_kept.begin());
    m_kept.push_back({source_rect, size,
                      stretch_picture(source, source_rect, size, {0, 0, size.width, size.height})});
    return &m_kept.back().picture;
}

} // namespace device
