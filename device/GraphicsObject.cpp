#include "GraphicsObject.h"

#include <algorithm>

namespace device {

std::uint32_t GraphicsObjectTable::add(std::unique_ptr<GraphicsObject> object) {
    std::uint32_t handle = m_next;
    m_next += 4;
    m_objects.emplace(handle, std::move(object));
    return handle;
}

std::size_t GraphicsObjectTable::live_count(GraphicsKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(m_objects.begin(), m_objects.end(),
                      [kind](const auto& entry) { return entry.second->kind() == kind; }));
}

GraphicsObject* GraphicsObjectTable::get(std::uint32_t handle) const {
    Recent& recent = m_recent[recent_slot(handle)];
    if (recent.handle == handle && recent.object)
        return recent.object;
    auto it = m_objects.find(handle);
    if (it == m_objects.end())
        return nullptr;
    recent = {handle, it->second.get()};
    return recent.object;
}

bool GraphicsObjectTable::remove(std::uint32_t handle) {
    Recent& recent = m_recent[recent_slot(handle)];
    if (recent.handle == handle)
        recent = {};
    return m_objects.erase(handle) == 1;
}

} // namespace device
