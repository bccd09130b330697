// Little-endian reads from resource data, bounds-checked by the caller.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

inline std::uint16_t read_u16(std::span<const std::uint8_t> data, std::size_t offset) {
    return static_cast<std::uint16_t>(data[offset] | (data[offset + 1] << 8));
}

} // namespace platform
