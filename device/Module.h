#pragma once

#include "ResourceChanges.h"
#include "ResourceFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace device {

// A loaded program image as far as the device needs it: its instance handle and its
// compiled resources.
class Module {
public:
    static constexpr std::uint32_t kSystemModuleHandle = 0x00010000;

    // `changes` replace or take out entries of the image; a replaced entry that the image
    // lacks is added.
    Module(std::uint32_t handle, std::span<const std::uint8_t> resource_image,
           ResourceChanges changes = {});
    // The replaced entries point into the module's own copy of their data.
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    std::uint32_t handle() const { return m_handle; }
    // The resource of that type and id, or null (also when the image is malformed).
    const ResourceEntry* find_resource(std::uint16_t type, std::uint16_t id) const;
    // Whether any resource of that type is left once the changes are made.
    bool has_resources_of_type(std::uint16_t type) const;
    // The platform's error for a resource of that type and id that is not there: the type's
    // when none of the type is left, else the name's.
    std::uint32_t missing_resource_error(std::uint16_t type) const;
    // The resource whose data starts at `data`, or null.
    const ResourceEntry* resource_at(const void* data) const;
    const std::string& resource_error() const { return m_resource_error; }

private:
    std::uint32_t m_handle;
    std::string m_resource_error; // before m_resources, which the parse fills it from
    std::optional<ResourceFile> m_resources;
    ResourceChanges m_changes;
    // The replaced entries, their data in m_changes.
    std::vector<ResourceEntry> m_replaced;
};

} // namespace device
