/*
 * Names the parts and keeps a region's running counts. One table serves the look-up in both
 * directions and the list for messages, so the names written and the names accepted cannot drift
 * apart.
 */
#include "Region.h"

#include <algorithm>
#include <array>

namespace pixels {

namespace {

// A new Part needs an entry here; without one part_name gives "?" and part_named never finds it.
constexpr std::array<std::pair<Part, std::string_view>, 8> kNames{{
    {Part::Geometry, "geometry"},
    {Part::Border, "border"},
    {Part::DialogBackground, "dialog background"},
    {Part::Edge, "edge"},
    {Part::Picture, "picture"},
    {Part::FocusRectangle, "focus rectangle"},
    {Part::Text, "text"},
    {Part::ButtonFace, "button face"},
}};

// Right and bottom are exclusive: the point 4,7 starts the box 4,7,5,8, and 2,9 then widens it to
// 2,7,5,10.
void widen_to(std::optional<Box>& box, int x, int y) {
    if (!box) {
        box = Box{x, y, x + 1, y + 1};
        return;
    }
    box->left = std::min(box->left, x);
    box->top = std::min(box->top, y);
    box->right = std::max(box->right, x + 1);
    box->bottom = std::max(box->bottom, y + 1);
}

} // namespace

std::string_view part_name(Part part) {
    for (const auto& [each, name] : kNames) {
        if (each == part)
            return name;
    }
    return "?";
}

std::optional<Part> part_named(std::string_view name) {
    for (const auto& [part, each] : kNames) {
        if (each == name)
            return part;
    }
    return std::nullopt;
}

std::string part_names() {
    std::string names;
    for (const auto& [part, name] : kNames)
        names += (names.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    return names;
}

void RegionTally::count(int x, int y, bool differs, int delta) {
    ++compared;
    // Raised before the check below, so deltas within the tolerance count here too.
    largest_delta = std::max(largest_delta, delta);
    if (!differs)
        return;
    ++differing;
    widen_to(differences, x, y);
}

void RegionTally::count_unpaired(int x, int y) {
    ++compared;
    ++differing;
    ++unpaired;
    widen_to(differences, x, y);
}

} // namespace pixels
