/*
 * Owns the graphics objects by handle and recycles the map nodes of those taken out, with a short
 * list of recent finds in front of the map that has to stay in step with it.
 */
#include "GraphicsObject.h"

#include <algorithm>

namespace device {

// `object` must not be null, since live_count reads the kind of every entry. Handles go up by 4:
// 0x21050010, then 0x21050014.
std::uint32_t GraphicsObjectTable::add(std::unique_ptr<GraphicsObject> object) {
    std::uint32_t handle = m_next;
    m_next += 4;
    if (m_spare_nodes.empty()) {
        m_objects.emplace(handle, std::move(object));
        return handle;
    }
    Objects::node_type node = std::move(m_spare_nodes.back());
    m_spare_nodes.pop_back();
    // A node out of the map may have its key changed, so it is reused without a new allocation.
    node.key() = handle;
    node.mapped() = std::move(object);
    m_objects.insert(std::move(node));
    return handle;
}

std::size_t GraphicsObjectTable::live_count(GraphicsKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(m_objects.begin(), m_objects.end(),
                      [kind](const auto& entry) { return entry.second->kind() == kind; }));
}

GraphicsObject* GraphicsObjectTable::get(std::uint32_t handle) const {
    if (GraphicsObject* recent = m_recent.find(handle))
        return recent;
    auto it = m_objects.find(handle);
    if (it == m_objects.end())
        return nullptr;
    m_recent.found(handle, it->second.get());
    return it->second.get();
}

std::unique_ptr<GraphicsObject> GraphicsObjectTable::take(std::uint32_t handle) {
    Objects::node_type node = m_objects.extract(handle);
    if (node.empty())
        return nullptr;
    // Otherwise get could still return the object after its new owner has freed it.
    m_recent.forget(handle);
    std::unique_ptr<GraphicsObject> object = std::move(node.mapped());
    if (m_spare_nodes.size() < kSpareNodes)
        m_spare_nodes.push_back(std::move(node));
    return object;
}

} // namespace device
