/*
 * Reduces each sample to a set of ink points and one colour, then tries the offsets within the
 * shift to lay one set over the other. The offset is chosen by exact places; only the final list
 * of unmatched points allows a pixel to the left or right. A side without ink has no colour and
 * leaves all the other side's ink unmatched.
 */
#include "TextInk.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace pixels {

namespace {

int delta(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

struct Ink {
    std::set<Point> points;
    std::optional<Rgb> colour;
};

Ink ink_of(const TextSample& sample) {
    int strongest = 0;
    for (const auto& [point, colour] : sample.pixels)
        strongest = std::max(strongest, delta(colour, sample.face));
    Ink ink;
    // Too faint to be text. Past this check the strongest point itself always counts as ink, so
    // counts below is never empty and commonest can be dereferenced.
    if (strongest < kInkContrast)
        return ink;
    std::map<std::uint32_t, std::size_t> counts;
    for (const auto& [point, colour] : sample.pixels) {
        // Doubling avoids rounding a half: with a strongest delta of 101, a point at 50 is left
        // out and one at 51 is kept.
        if (2 * delta(colour, sample.face) < strongest)
            continue;
        ink.points.insert(point);
        ++counts[static_cast<std::uint32_t>(colour.r) << 16 |
                 static_cast<std::uint32_t>(colour.g) << 8 | colour.b];
    }
    // Among equally common colours the first is taken, which is the lowest packed value, so the
    // result does not depend on where the points lie.
    auto commonest = std::max_element(counts.begin(), counts.end(),
                                      [](auto& a, auto& b) { return a.second < b.second; });
    std::uint32_t packed = commonest->first;
    ink.colour = Rgb{static_cast<std::uint8_t>(packed >> 16),
                     static_cast<std::uint8_t>(packed >> 8), static_cast<std::uint8_t>(packed)};
    return ink;
}

bool near(const std::set<Point>& points, Point at) {
    return points.count({at.x - 1, at.y}) || points.count(at) || points.count({at.x + 1, at.y});
}

// The points of `from`, moved by (dx, dy), that have no ink near them in `to`.
std::vector<Point> unmatched(const std::set<Point>& from, const std::set<Point>& to, int dx,
                             int dy) {
    std::vector<Point> points;
    for (Point point : from) {
        if (!near(to, {point.x + dx, point.y + dy}))
            points.push_back(point);
    }
    return points;
}

// How many points of each set have no point of the other at their place, `to` moved back by
// (dx, dy).
std::size_t exact_misses(const std::set<Point>& from, const std::set<Point>& to, int dx, int dy) {
    // Counted both ways, so that surplus ink on either side costs: 10 points that all lie on a set
    // of 14 still give 4 misses.
    std::size_t misses = 0;
    for (Point point : from)
        misses += to.count({point.x + dx, point.y + dy}) ? 0 : 1;
    for (Point point : to)
        misses += from.count({point.x - dx, point.y - dy}) ? 0 : 1;
    return misses;
}

} // namespace

TextMatch match_text(const TextSample& device, const TextSample& wine, int shift) {
    Ink device_ink = ink_of(device);
    Ink wine_ink = ink_of(wine);
    TextMatch best;
    std::size_t best_misses = 0;
    bool first = true;
    for (int dy = -shift; dy <= shift; ++dy) {
        for (int dx = -shift; dx <= shift; ++dx) {
            std::size_t misses = exact_misses(device_ink.points, wine_ink.points, dx, dy);
            bool nearer = std::abs(dx) + std::abs(dy) < std::abs(best.dx) + std::abs(best.dy);
            // The first offset is taken whatever it scores, since best_misses means nothing before
            // it. Ties go to the smaller move, so two blank samples, with no misses anywhere, end
            // at 0,0.
            if (first || misses < best_misses || (misses == best_misses && nearer)) {
                first = false;
                best_misses = misses;
                best.dx = dx;
                best.dy = dy;
            }
        }
    }
    best.unmatched = unmatched(device_ink.points, wine_ink.points, best.dx, best.dy);
    // The same test from Wine's side, with the offset negated. Wine's points are listed at their
    // own places, not moved onto the device's.
    std::vector<Point> extra = unmatched(wine_ink.points, device_ink.points, -best.dx, -best.dy);
    best.unmatched.insert(best.unmatched.end(), extra.begin(), extra.end());
    best.device_ink = device_ink.points.size();
    best.wine_ink = wine_ink.points.size();
    best.device_colour = device_ink.colour;
    best.wine_colour = wine_ink.colour;
    return best;
}

} // namespace pixels
