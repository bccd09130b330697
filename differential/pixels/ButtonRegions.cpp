/*
 * Tells which part of which button a pixel belongs to. The constructor moves the controls' boxes
 * into the dialog's client coordinates; at finds the first box holding the point and passes the
 * point, relative to that box, to place_in_button.
 */
#include "ButtonRegions.h"

namespace pixels {

namespace {

// As the button draws itself: a 2-px edge, the picture in a square from (2, 2) as high as
// the face, and the 1-px focus rectangle 3 px inside, drawn last, over the picture.
constexpr int kEdgeWidth = 2;
constexpr int kPictureMargin = 2;
constexpr int kFocusInset = 3;

// In a box 100 wide an inset of 3 puts the ring's sides at columns 3 and 96.
bool on_ring(int x, int y, int width, int height, int inset) {
    int right = width - 1 - inset;
    int bottom = height - 1 - inset;
    if (x < inset || y < inset || x > right || y > bottom)
        return false;
    return x == inset || x == right || y == inset || y == bottom;
}

Place place_in_button(const ControlBox& control, int x, int y) {
    int width = control.box.width();
    int height = control.box.height();
    if (x < kEdgeWidth || y < kEdgeWidth || x >= width - kEdgeWidth || y >= height - kEdgeWidth)
        return Place::Edge;
    // Tested before the picture because the two overlap and the rectangle is on top.
    if (control.focused && on_ring(x, y, width, height, kFocusInset))
        return Place::FocusRectangle;
    // A height of 28 gives a side of 24, so the picture covers 2 to 25 both ways.
    int side = height - 2 * kPictureMargin;
    if (x >= kPictureMargin && x < kPictureMargin + side && y >= kPictureMargin &&
        y < kPictureMargin + side)
        return Place::Picture;
    return Place::Inside;
}

} // namespace

ButtonRegions::ButtonRegions(const TopLevelLayout& device) {
    const Box& client = device.dialog.client;
    for (const LayoutWindow& control : device.controls) {
        const Box& w = control.window;
        m_controls.push_back({control.id,
                              control.text,
                              {w.left - client.left, w.top - client.top, w.right - client.left,
                               w.bottom - client.top},
                              control.focused});
    }
}

// The pointer returned leads into m_controls and lasts no longer than this object.
Placement ButtonRegions::at(int x, int y) const {
    for (const ControlBox& control : m_controls) {
        if (control.box.contains(x, y))
            return {place_in_button(control, x - control.box.left, y - control.box.top), &control};
    }
    return {};
}

} // namespace pixels
