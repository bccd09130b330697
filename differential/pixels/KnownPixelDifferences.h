// The region differences between the device's pictures and Wine's that are known and
// explained, from a TOML file (wine/known-pixel-differences.toml describes the format).
#pragma once

#include "Region.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pixels {

// A region that may differ.
struct KnownPixelDifference {
    std::string id;
    std::string reason;
    std::string source; // the documentation or the measurement that decides it
    Part part = Part::Text;
    std::optional<unsigned> control; // none: the region of every control
};

// The text that may stand a little apart on the two sides and is compared once aligned:
// its ink must match, within `shift` px as a whole and 1 px across for each glyph, and so
// must its colour.
struct AlignedText {
    std::string id;
    std::string reason;
    std::string source;
    int shift = 0;
};

struct PixelRules {
    std::vector<KnownPixelDifference> known;
    std::optional<AlignedText> aligned_text;
};

// Throws PixelInputError ("FILE:LINE:COLUMN: problem").
PixelRules parse_pixel_rules(std::string_view text, const std::string& source);
PixelRules read_pixel_rules(const std::string& path);

// The first entry that explains differences in the region, or nullptr.
const KnownPixelDifference* known_difference_for(const std::vector<KnownPixelDifference>& known,
                                                 const RegionKey& region);

} // namespace pixels
