// Bitmap resources: every input is decoded or refused, and a decoded picture has the size and
// depth its header gives.
#include "device/Dib.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

std::int32_t header_field(const std::uint8_t* data, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(data[at]) |
                                     static_cast<std::uint32_t>(data[at + 1]) << 8 |
                                     static_cast<std::uint32_t>(data[at + 2]) << 16 |
                                     static_cast<std::uint32_t>(data[at + 3]) << 24);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto dib = device::decode_dib(std::span<const std::uint8_t>(data, size));
    if (!dib)
        return 0;
    // A decoded picture had a whole header: its width at byte 4, its height (negative when
    // the rows run top-down) at byte 8, its depth at byte 14.
    const std::int32_t width = header_field(data, 4);
    const std::int32_t height = header_field(data, 8);
    const int bits = data[14] | data[15] << 8;
    if (dib->pixels.width() != width || dib->pixels.height() != (height < 0 ? -height : height) ||
        dib->bits_per_pixel != bits)
        std::abort();
    return 0;
}
