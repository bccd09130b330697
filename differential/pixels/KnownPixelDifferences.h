// The region differences between the device's pictures and Wine's that are known and
// explained, from a TOML file (wine/known-pixel-differences.toml describes the format).
#pragma once

#include "Region.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pixels {

struct KnownPixelDifference {
    std::string id;
    std::string reason;
    Part part = Part::Text;
    std::optional<unsigned> control; // none: the region of every control
};

// Throws PixelInputError ("FILE:LINE:COLUMN: problem").
std::vector<KnownPixelDifference> parse_known_pixel_differences(std::string_view text,
                                                                const std::string& source);
std::vector<KnownPixelDifference> read_known_pixel_differences(const std::string& path);

// The first entry that explains differences in the region, or nullptr.
const KnownPixelDifference* known_difference_for(const std::vector<KnownPixelDifference>& known,
                                                 const RegionKey& region);

} // namespace pixels
