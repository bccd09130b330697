#pragma once

#include <cstdint>

namespace device {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    // From and to the platform's 0x00BBGGRR colour values.
    static constexpr Color from_colorref(std::uint32_t value) {
        return {static_cast<std::uint8_t>(value & 0xFF),
                static_cast<std::uint8_t>((value >> 8) & 0xFF),
                static_cast<std::uint8_t>((value >> 16) & 0xFF)};
    }
    constexpr std::uint32_t colorref() const {
        return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
               (static_cast<std::uint32_t>(b) << 16);
    }
    constexpr Color inverted() const {
        return {static_cast<std::uint8_t>(255 - r), static_cast<std::uint8_t>(255 - g),
                static_cast<std::uint8_t>(255 - b)};
    }
    bool operator==(const Color&) const = default;
};

// A bitmap's rows are its pixels' bytes one after the other, three a pixel.
static_assert(sizeof(Color) == 3);

// The platform's system colours, as this device shows them.
namespace SystemColor {
inline constexpr Color Face{192, 192, 192}; // buttons and dialogs
inline constexpr Color Highlight{255, 255, 255};
inline constexpr Color Light{223, 223, 223};
inline constexpr Color Shadow{128, 128, 128};
inline constexpr Color DarkShadow{0, 0, 0};
inline constexpr Color Desktop{0, 64, 96};
inline constexpr Color Text{0, 0, 0};
inline constexpr Color GrayText{128, 128, 128};
inline constexpr Color Window{255, 255, 255};
} // namespace SystemColor

} // namespace device
