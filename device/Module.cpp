#include "Module.h"

namespace device {

Module::Module(std::uint32_t handle, std::span<const std::uint8_t> resource_image)
    : m_handle(handle), m_resources(ResourceFile::parse(resource_image, &m_resource_error)) {}

const ResourceEntry* Module::find_resource(std::uint16_t type, std::uint16_t id) const {
    return m_resources ? m_resources->find(type, id) : nullptr;
}

const ResourceEntry* Module::resource_at(const void* data) const {
    if (!m_resources)
        return nullptr;
    for (const ResourceEntry& entry : m_resources->entries()) {
        if (entry.data.data() == data)
            return &entry;
    }
    return nullptr;
}

} // namespace device
