#pragma once

#include <ostream>
#include <string>

namespace pixels {

inline constexpr int kExitSame = 0;
inline constexpr int kExitDiffer = 1;
inline constexpr int kExitBadInput = 2;

struct PixelDiffOptions {
    std::string device_picture; // the whole screen (PNG or BMP)
    std::string device_layout;
    std::string wine_picture; // the dialog's window (BMP or PNG)
    std::string wine_layout;
    std::string known;      // optional
    std::string diff_image; // optional, PNG
    int tolerance = 0;
};

// Compares, writes the report to `out` and problems to `err`; returns the exit status: 0
// when every differing region is known, 1 when one is not, 2 on bad input.
int run_pixel_diff(const PixelDiffOptions& options, std::ostream& out, std::ostream& err);

} // namespace pixels
