#pragma once

#include "KnownPixelDifferences.h"
#include "PixelComparison.h"

#include <ostream>

namespace pixels {

struct ReportOutcome {
    std::size_t differing_regions = 0;
    std::size_t unknown_regions = 0; // differing regions no known difference explains
};

// One line per region with differences, marked when known, then a summary line.
ReportOutcome write_pixel_report(std::ostream& out, const PixelComparison& comparison,
                                 const std::vector<KnownPixelDifference>& known,
                                 const AlignedText* aligned_text = nullptr);

} // namespace pixels
