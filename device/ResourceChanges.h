// Changes made to a program's resources before it starts: entries whose data is replaced,
// and entries taken out.
#pragma once

#include <cstdint>
#include <vector>

namespace device {

struct ResourceKey {
    std::uint16_t type = 0;
    std::uint16_t id = 0;
    bool operator==(const ResourceKey&) const = default;
};

struct ResourceReplacement {
    ResourceKey key;
    std::vector<std::uint8_t> data; // in the resource's own form, as a resource file holds it
};

struct ResourceChanges {
    std::vector<ResourceReplacement> replaced;
    std::vector<ResourceKey> removed;

    bool empty() const { return replaced.empty() && removed.empty(); }
};

} // namespace device
