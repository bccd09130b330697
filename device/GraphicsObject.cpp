#include "GraphicsObject.h"

#include <cstdlib>

namespace device {

const IconImage& Icon::best_for(int size) const {
    const IconImage* best = &m_images.front();
    for (const IconImage& image : m_images) {
        int distance = std::abs(image.width - size);
        int best_distance = std::abs(best->width - size);
        if (distance < best_distance || (distance == best_distance && image.width > best->width))
            best = &image;
    }
    return *best;
}

std::uint32_t GraphicsObjectTable::add(std::unique_ptr<GraphicsObject> object) {
    std::uint32_t handle = m_next;
    m_next += 4;
    m_objects.emplace(handle, std::move(object));
    return handle;
}

GraphicsObject* GraphicsObjectTable::get(std::uint32_t handle) const {
    auto it = m_objects.find(handle);
    return it == m_objects.end() ? nullptr : it->second.get();
}

} // namespace device
