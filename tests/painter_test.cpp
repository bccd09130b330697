// The painter's fills and dotted outlines, against the same pixels worked out one at a
// time: greys and other colours, every width up to 40, odd origins and clips that cut the
// shape anywhere.
#include "device/Painter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using device::Bitmap;
using device::Color;
using device::Painter;
using device::Point;
using device::Rect;

constexpr int kCanvasWidth = 53; // neither a multiple of the fill's blocks nor of a word
constexpr int kCanvasHeight = 9;

// A canvas whose pixels all differ, so that a pixel written twice or in the wrong place
// shows.
Bitmap canvas() {
    Bitmap bitmap(kCanvasWidth, kCanvasHeight);
    for (int y = 0; y < kCanvasHeight; ++y) {
        for (int x = 0; x < kCanvasWidth; ++x)
            bitmap.set_pixel(x, y,
                             {std::uint8_t(x * 4), std::uint8_t(y * 25), std::uint8_t(x + y)});
    }
    return bitmap;
}

// Where two canvases first differ, or nothing when they are the same.
std::string first_difference(const Bitmap& drawn, const Bitmap& expected) {
    for (int y = 0; y < kCanvasHeight; ++y) {
        for (int x = 0; x < kCanvasWidth; ++x) {
            Color a = drawn.pixel(x, y);
            Color b = expected.pixel(x, y);
            if (a == b)
                continue;
            std::ostringstream out;
            out << "at " << x << "," << y << ": RGB(" << int(a.r) << ", " << int(a.g) << ", "
                << int(a.b) << ") instead of RGB(" << int(b.r) << ", " << int(b.g) << ", "
                << int(b.b) << ")";
            return out.str();
        }
    }
    return "";
}

// Where a painter draws: its origin and clip on the canvas.
struct Placement {
    const char* name;
    Point origin;
    Rect clip;
};

const Placement kPlacements[] = {
    {"whole canvas", {0, 0}, {0, 0, kCanvasWidth, kCanvasHeight}},
    {"odd origin", {3, 1}, {0, 0, kCanvasWidth, kCanvasHeight}},
    {"odd clip", {1, 0}, {5, 2, 31, 5}},
    {"clip of one column", {0, 0}, {17, 0, 1, kCanvasHeight}},
};

bool on_canvas(const Placement& placement, int x, int y) {
    return placement.clip.intersected({0, 0, kCanvasWidth, kCanvasHeight}).contains({x, y});
}

// The rectangle's pixels one at a time, as far as the clip lets them.
Bitmap filled_pixel_by_pixel(const Placement& placement, Rect rect, Color color) {
    Bitmap expected = canvas();
    for (int y = rect.y; y < rect.bottom(); ++y) {
        for (int x = rect.x; x < rect.right(); ++x) {
            int cx = x + placement.origin.x;
            int cy = y + placement.origin.y;
            if (on_canvas(placement, cx, cy))
                expected.set_pixel(cx, cy, color);
        }
    }
    return expected;
}

TEST(PainterFill, WritesTheSamePixelsAsOneAtATime) {
    const Color colors[] = {{192, 192, 192}, {0, 0, 0}, {200, 200, 201}, {1, 2, 3}};
    // Full rows of the canvas (one span in memory), rows starting at odd columns, and
    // rectangles running out of the canvas on either side.
    const int lefts[] = {-5, 0, 1, 7};
    for (const Placement& placement : kPlacements) {
        for (Color color : colors) {
            for (int left : lefts) {
                for (int width = 1; width <= 40; ++width) {
                    for (Rect rect : {Rect{left, 1, width, 3}, Rect{left, -2, width, 20},
                                      Rect{0, 0, kCanvasWidth, kCanvasHeight}}) {
                        Bitmap drawn = canvas();
                        Painter(drawn, placement.origin, placement.clip).fill_rect(rect, color);
                        ASSERT_EQ(
                            first_difference(drawn, filled_pixel_by_pixel(placement, rect, color)),
                            "")
                            << placement.name << ", colour " << int(color.r) << "," << int(color.g)
                            << "," << int(color.b) << ", rect " << rect.x << "," << rect.y << " "
                            << rect.width << "x" << rect.height;
                    }
                }
            }
        }
    }
}

// The outline's pixels whose painter coordinates add up to an even number, inverted.
Bitmap dotted_pixel_by_pixel(const Placement& placement, Rect rect) {
    Bitmap expected = canvas();
    for (int y = rect.y; y < rect.bottom(); ++y) {
        for (int x = rect.x; x < rect.right(); ++x) {
            bool outline =
                y == rect.y || y == rect.bottom() - 1 || x == rect.x || x == rect.right() - 1;
            int cx = x + placement.origin.x;
            int cy = y + placement.origin.y;
            if (outline && ((x + y) & 1) == 0 && on_canvas(placement, cx, cy))
                expected.set_pixel(cx, cy, expected.pixel(cx, cy).inverted());
        }
    }
    return expected;
}

TEST(PainterDottedOutline, InvertsTheSamePixelsAsOneAtATime) {
    const Rect rects[] = {{2, 1, 30, 6}, {3, 2, 1, 1},     {3, 2, 1, 5},    {3, 2, 9, 1},
                          {1, 1, 2, 2},  {-3, -1, 60, 12}, {10, -4, 7, 20}, {5, 3, 0, 4}};
    for (const Placement& placement : kPlacements) {
        for (Rect rect : rects) {
            Bitmap drawn = canvas();
            Painter painter(drawn, placement.origin, placement.clip);
            painter.invert_dotted_outline(rect);
            ASSERT_EQ(first_difference(drawn, dotted_pixel_by_pixel(placement, rect)), "")
                << placement.name << ", rect " << rect.x << "," << rect.y << " " << rect.width
                << "x" << rect.height;
            painter.invert_dotted_outline(rect);
            EXPECT_EQ(first_difference(drawn, canvas()), "") << placement.name << ", drawn twice";
        }
    }
}

} // namespace
