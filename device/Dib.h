#pragma once

#include "Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>

namespace device {

struct DecodedDib {
    Bitmap pixels;
    int bits_per_pixel = 0;
};

// A device-independent bitmap in the resource form: BITMAPINFOHEADER, colour table,
// rows bottom-up padded to four bytes. Uncompressed 1, 4, 8 and 24 bits per pixel.
std::optional<DecodedDib> decode_dib(std::span<const std::uint8_t> data);

} // namespace device
