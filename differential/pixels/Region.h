#pragma once

#include "Layout.h"

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pixels {

// The parts of the dialog compared one by one. The button parts follow the button's own
// drawing: its edge, the picture stretched into a square beside it, the focus rectangle, the
// text and the face around them.
enum class Part {
    Geometry,
    Border,
    DialogBackground,
    Edge,
    Picture,
    FocusRectangle,
    Text,
    ButtonFace
};

// "geometry", "border", "dialog background", "edge", "picture", "focus rectangle", "text",
// "button face": the names the report and the known-differences file use.
std::string_view part_name(Part part);
std::optional<Part> part_named(std::string_view name);
// The names above, separated by commas, for messages.
std::string part_names();

struct RegionKey {
    Part part = Part::DialogBackground;
    std::optional<unsigned> control; // a control's id; none for the dialog's own parts
    auto operator<=>(const RegionKey&) const = default;
};

// What one region's comparison found. Coordinates are relative to the dialog's client origin.
struct RegionTally {
    RegionKey key;
    std::string control_text; // the device's text of the control
    std::size_t compared = 0; // pixels; for geometry, rectangles
    std::size_t differing = 0;
    std::size_t unpaired = 0; // differing pixels with nothing at their place on the other side
    int largest_delta = 0;    // of any channel, among the paired pixels
    std::optional<Box> differences;
    std::vector<std::string> notes; // what differs, in words, where pixels do not say it

    void count(int x, int y, bool differs, int delta);
    void count_unpaired(int x, int y);
};

} // namespace pixels
