// A control's text on both sides, compared by its ink rather than pixel by pixel, so that
// the same text drawn a pixel or two apart agrees while another text, another colour or a
// missing one does not.
#pragma once

#include "files/Picture.h"

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace pixels {

using files::Rgb;

struct Point {
    int x = 0, y = 0;
    auto operator<=>(const Point&) const = default;
};

// One side's text in one control: the colour of each point of the control's inside where
// the text may stand (client coordinates), and the face colour it is drawn on.
struct TextSample {
    std::map<Point, Rgb> pixels;
    Rgb face;
};

struct TextMatch {
    int dx = 0, dy = 0; // Wine's text stands this far from the device's
    std::size_t device_ink = 0, wine_ink = 0;
    // Ink with no ink at its place on the other side once aligned, each where it stands.
    std::vector<Point> unmatched;
    // The text's colour on each side: the commonest colour of its ink; none without ink.
    std::optional<Rgb> device_colour, wine_colour;
};

// A point is ink when it stands out from the face by at least half as much as the text's
// strongest point, and that by at least kInkContrast in a channel: the edges of an
// anti-aliased glyph are left out. The two sides' ink is aligned by the offset within
// `shift` px at which the fewest points miss one at the same place on the other side; each
// point then matches ink at its place on the other side or one pixel to its left or right,
// as one glyph may stand a pixel from the others on its own advance.
TextMatch match_text(const TextSample& device, const TextSample& wine, int shift);

inline constexpr int kInkContrast = 32;

} // namespace pixels
