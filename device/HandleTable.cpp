/*
 * Hands out handle values and resolves them in a hash map that shares ownership of the objects; a
 * look-up that reaches the map also notes its result for the next get().
 */
#include "HandleTable.h"

#include <algorithm>

namespace device {

Handle HandleTable::open(std::shared_ptr<KernelObject> object) {
    Handle handle = m_next;
    m_next += 4;
    m_entries.emplace(handle, std::move(object));
    return handle;
}

KernelObject* HandleTable::look_up(Handle handle) const {
    auto it = m_entries.find(handle);
    if (it == m_entries.end())
        return nullptr;
    m_recent.found(handle, it->second.get());
    return it->second.get();
}

std::shared_ptr<KernelObject> HandleTable::share(Handle handle) const {
    auto it = m_entries.find(handle);
    return it == m_entries.end() ? nullptr : it->second;
}

bool HandleTable::close(Handle handle) {
    // Only bare pointers are noted as recent, so this one is dropped before the erase can destroy
    // its object.
    m_recent.forget(handle);
    return m_entries.erase(handle) == 1;
}

std::size_t HandleTable::open_count(ObjectType type) const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(),
                      [type](const auto& entry) { return entry.second->type() == type; }));
}

} // namespace device
