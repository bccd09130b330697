/*
 * Formats a 32-bit value as 0x and eight upper-case digits, so 255 gives 0x000000FF.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace emulator {

inline std::string hex32(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

} // namespace emulator
