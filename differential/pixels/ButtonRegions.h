#pragma once

#include "Layout.h"

#include <vector>

namespace pixels {

// Where a point of the dialog's client area lies by the device's layout: outside every
// control, or in one of a button's parts. The inside is told apart into text and face only
// by the pixels there.
enum class Place { Background, Edge, Picture, FocusRectangle, Inside };

struct ControlBox {
    unsigned id = 0;
    std::string text;
    Box box; // relative to the dialog's client origin
    bool focused = false;
};

struct Placement {
    Place place = Place::Background;
    const ControlBox* control = nullptr;
};

class ButtonRegions {
public:
    explicit ButtonRegions(const TopLevelLayout& device);

    Placement at(int x, int y) const;
    const std::vector<ControlBox>& controls() const { return m_controls; }

private:
    std::vector<ControlBox> m_controls; // in the layout's order; the first over the others
};

} // namespace pixels
