/*
 * Decodes an uncompressed bitmap held in memory into a Bitmap whose row 0 is the top one.
 * decode_dib checks the header, works out where the colour table and the rows lie, makes sure the
 * data reaches the end of the last row, and only then reads pixels. Input it does not accept gives
 * an empty result, not a partial picture.
 */
#include "Dib.h"

#include <limits>

namespace device {

namespace {

// Reads low byte first, whatever the machine's own order. There is no bounds check here: the
// caller must know that four bytes exist from `at`.
std::uint32_t u32(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
           (static_cast<std::uint32_t>(data[at + 2]) << 16) |
           (static_cast<std::uint32_t>(data[at + 3]) << 24);
}
std::uint16_t u16(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}

constexpr std::size_t kHeaderSize = 40;
constexpr int kMaxSide = 4096;

} // namespace

std::optional<DecodedDib> decode_dib(std::span<const std::uint8_t> data) {
    if (data.size() < kHeaderSize || u32(data, 0) != kHeaderSize)
        return std::nullopt;
    auto width = static_cast<std::int32_t>(u32(data, 4));
    auto height = static_cast<std::int32_t>(u32(data, 8));
    int bits = u16(data, 14);
    std::uint32_t compression = u32(data, 16);
    std::uint32_t colours_used = u32(data, 32);
    // The most negative height has no positive counterpart.
    if (height == std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    // Taken before the sign is dropped, as a positive height means that the bottom row is stored
    // first.
    bool bottom_up = height > 0;
    if (height < 0)
        height = -height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || compression != 0 ||
        u16(data, 12) != 1)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return std::nullopt;
    // An indexed picture uses at most as many colours as its indices can name; a larger
    // count is malformed, and its size in bytes could wrap a 32-bit size.
    if (bits != 24 && colours_used > (1u << bits))
        return std::nullopt;

    // A count of zero stands for the full table, so 16 entries at 4 bits.
    std::size_t palette_size = bits == 24 ? 0 : (colours_used ? colours_used : (1u << bits));
    std::size_t palette_at = kHeaderSize;
    std::size_t pixels_at = palette_at + palette_size * 4;
    // Bits rounded up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, 12 bytes.
    std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    if (data.size() < pixels_at + stride * static_cast<std::size_t>(height))
        return std::nullopt;

    DecodedDib dib{Bitmap(width, height), bits};
    for (int row = 0; row < height; ++row) {
        std::size_t at = pixels_at + stride * static_cast<std::size_t>(row);
        int y = bottom_up ? height - 1 - row : row;
        for (int x = 0; x < width; ++x) {
            Color color;
            if (bits == 24) {
                std::size_t p = at + static_cast<std::size_t>(x) * 3;
                color = {data[p + 2], data[p + 1], data[p]};
            } else {
                std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
                std::uint8_t byte = data[at + bit / 8];
                // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 shifts by 4 and
                // pixel 1 by 0.
                std::size_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // A colour table may be shorter than the indices allow, so each index is checked
                // before it is looked up.
                if (index >= palette_size)
                    return std::nullopt;
                std::size_t p = palette_at + index * 4;
                color = {data[p + 2], data[p + 1], data[p]};
            }
            dib.pixels.set_pixel(x, y, color);
        }
    }
    return dib;
}

} // namespace device
