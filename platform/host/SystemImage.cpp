/*
 * Presents the resource bytes linked into the program, from the begin symbol up to the end symbol,
 * as one span without copying them.
 */
#include "SystemHost.h"

extern "C" const std::uint8_t trelvane_res_begin[];
extern "C" const std::uint8_t trelvane_res_end[];

namespace platform {

std::span<const std::uint8_t> system_resource_image() {
    return {trelvane_res_begin, trelvane_res_end};
}

} // namespace platform
