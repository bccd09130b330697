// The painter's fills, text, dotted outlines and unscaled copies, and pictures stretched
// without shrinking, against the same pixels worked out one at a
// time: greys and other colours, every width up to 40, odd origins and clips that cut the
// shape anywhere.
#include "device/Painter.h"
#include "device/StretchedPicture.h"
#include "support/Printers.h"
#include "support/StandInFont.h"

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
Bitmap canvas(int width = kCanvasWidth, int height = kCanvasHeight) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            bitmap.set_pixel(x, y,
                             {std::uint8_t(x * 4), std::uint8_t(y * 25), std::uint8_t(x + y)});
    }
    return bitmap;
}

// Where two canvases first differ, or nothing when they are the same.
std::string first_difference(const Bitmap& drawn, const Bitmap& expected) {
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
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

bool on_canvas(const Placement& placement, int x, int y, const Bitmap& canvas) {
    return placement.clip.intersected(canvas.rect()).contains({x, y});
}

// The rectangle's pixels one at a time, as far as the clip lets them.
Bitmap filled_pixel_by_pixel(const Placement& placement, Rect rect, Color color) {
    Bitmap expected = canvas();
    for (int y = rect.y; y < rect.bottom(); ++y) {
        for (int x = rect.x; x < rect.right(); ++x) {
            int cx = x + placement.origin.x;
            int cy = y + placement.origin.y;
            if (on_canvas(placement, cx, cy, expected))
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

// Each glyph's runs a pixel at a time, from the pen position on, as far as the clip lets them.
Bitmap text_pixel_by_pixel(const Placement& placement, Point pen, std::u16string_view text,
                           int pixel_height, Color color, Bitmap expected = canvas()) {
    const device::FontFace& face = testing_support::stand_in_font();
    int x = pen.x;
    for (char16_t c : text) {
        const device::FontFace::Glyph& glyph = face.glyph(c, pixel_height);
        for (const device::FontFace::Run& run : glyph.runs) {
            for (int k = 0; k < run.length; ++k) {
                int cx = x + glyph.left + run.column + k + placement.origin.x;
                int cy = pen.y - glyph.top + run.row + placement.origin.y;
                if (on_canvas(placement, cx, cy, expected))
                    expected.set_pixel(cx, cy, color);
            }
        }
        x += glyph.advance;
    }
    return expected;
}

TEST(PainterText, WritesTheSameGlyphPixelsAsOneAtATime) {
    const device::FontFace& face = testing_support::stand_in_font();
    // Runs of every length the letters have, wide letters, descenders and characters beyond
    // the first 256, the text shifted along so that every letter lands on the canvas.
    const std::u16string text = u"Wg\u00DC|\u20ACj-y Bildschirm entspe.";
    const Color colors[] = {{0, 0, 0}, {125, 125, 125}, {1, 2, 3}, {250, 0, 128}};
    // Glyphs whole on the canvas, and cut at its edges, top and bottom and on either side.
    const Point pens[] = {{0, 7},  {1, 7},   {-3, 8},  {30, 4},  {2, 12},
                          {-9, 3}, {-41, 7}, {-80, 8}, {-117, 6}};
    for (const Placement& placement : kPlacements) {
        for (int height : {9, 16}) {
            for (Color color : colors) {
                for (Point pen : pens) {
                    Bitmap drawn = canvas();
                    Painter(drawn, placement.origin, placement.clip)
                        .draw_text(pen.x, pen.y, text, face, height, color);
                    ASSERT_EQ(first_difference(
                                  drawn, text_pixel_by_pixel(placement, pen, text, height, color)),
                              "")
                        << placement.name << ", height " << height << ", colour " << int(color.r)
                        << "," << int(color.g) << "," << int(color.b) << ", pen " << pen.x << ","
                        << pen.y;
                }
            }
        }
    }
}

// A text drawn before, wholly in the clip, is blended in from the mask kept of it: the same
// pixels as its glyphs one by one, whatever the colour, the place and the height, and
// whatever else was drawn in between. Drawn three times each, so that the kept masks are
// drawn with other colours and at other places than the first time.
TEST(PainterText, TextDrawnAgainWritesTheSamePixelsAsItsGlyphs) {
    const device::FontFace& face = testing_support::stand_in_font();
    constexpr int kWidth = 181; // a row of 543 bytes: no multiple of a mask's block
    constexpr int kHeight = 29;
    const Placement placements[] = {
        {"whole canvas", {0, 0}, {0, 0, kWidth, kHeight}},
        {"odd origin", {3, 1}, {0, 0, kWidth, kHeight}},
        {"odd clip", {1, 0}, {5, 2, 150, 22}},
    };
    // Two texts that differ in their last character, letters of every height, one glyph,
    // no pixels at all, and a text of wide letters.
    const std::u16string texts[] = {
        u"Bildschirm sperren", u"Bildschirm sperrex", u"Wg\u00DC|\u20ACj-y", u"i", u"  ",
        u"WMWMWMWMWM"};
    const Color colors[] = {{0, 0, 0}, {125, 125, 125}, {250, 0, 128}};
    for (int round = 0; round < 3; ++round) {
        for (const Placement& placement : placements) {
            for (int height : {9, 16}) {
                for (const std::u16string& text : texts) {
                    const int width = face.text_width(text, height);
                    // Whole on the canvas (one ending a pixel short of the rows' end), and
                    // cut on the left, on the right, at the top and at the bottom.
                    const Point pens[] = {{0, 20},
                                          {1, 19},
                                          {kWidth - width - 1, 18},
                                          {-2, 20},
                                          {kWidth - width / 2, 20},
                                          {10 + round, 4},
                                          {7, kHeight + 1}};
                    for (Point pen : pens) {
                        const Color color = colors[(round + pen.x + height) % 3];
                        Bitmap drawn = canvas(kWidth, kHeight);
                        Painter(drawn, placement.origin, placement.clip)
                            .draw_text(pen.x, pen.y, text, face, height, color);
                        ASSERT_EQ(first_difference(
                                      drawn, text_pixel_by_pixel(placement, pen, text, height,
                                                                 color, canvas(kWidth, kHeight))),
                                  "")
                            << placement.name << ", round " << round << ", height " << height
                            << ", text " << text.size() << " long, pen " << pen.x << "," << pen.y;
                    }
                    EXPECT_NE(face.text_mask(text, height), nullptr) << "kept after drawing";
                }
            }
        }
    }
}

// A line of text over its box filled first, as the fill and the glyphs one by one leave it:
// drawn again and again (when the pixels kept of it are copied), with the colours changed
// between the drawings and changed back, at places that cut it anywhere.
TEST(PainterText, ALineOverItsBackgroundIsTheFillAndTheGlyphs) {
    const device::FontFace& face = testing_support::stand_in_font();
    constexpr int kWidth = 181;
    constexpr int kHeight = 29;
    const Placement placements[] = {
        {"whole canvas", {0, 0}, {0, 0, kWidth, kHeight}},
        {"odd clip", {1, 0}, {5, 2, 150, 22}},
    };
    // Glyphs that may reach out of the line's box (the j's left, the umlaut's top), and a
    // text of no pixels, whose box is filled all the same.
    const std::u16string texts[] = {u"Bildschirm sperren", u"jg\u00DC|y", u"  "};
    struct Colours {
        Color text;
        Color background;
    };
    const Colours colours[] = {{{0, 0, 0}, {192, 192, 192}},
                               {{125, 125, 125}, {192, 192, 192}},
                               {{0, 0, 0}, {1, 2, 3}},
                               {{0, 0, 0}, {192, 192, 192}}};
    const Point corners[] = {{0, 3}, {3, 6}, {-4, 2}, {120, 1}, {9, -5}, {9, 20}};
    for (int round = 0; round < 2; ++round) {
        for (const Colours& c : colours) {
            for (const Placement& placement : placements) {
                for (int height : {9, 16}) {
                    const device::FontFace::Metrics metrics = face.metrics(height);
                    for (const std::u16string& text : texts) {
                        for (Point corner : corners) {
                            Bitmap drawn = canvas(kWidth, kHeight);
                            Painter(drawn, placement.origin, placement.clip)
                                .draw_text_line(corner.x, corner.y, text, face, height, c.text,
                                                c.background);
                            Bitmap expected = canvas(kWidth, kHeight);
                            Painter(expected, placement.origin, placement.clip)
                                .fill_rect({corner.x, corner.y, face.text_width(text, height),
                                            metrics.height},
                                           c.background);
                            const Point pen{corner.x, corner.y + metrics.ascent};
                            expected = text_pixel_by_pixel(placement, pen, text, height, c.text,
                                                           std::move(expected));
                            ASSERT_EQ(first_difference(drawn, expected), "")
                                << placement.name << ", round " << round << ", height " << height
                                << ", text " << text.size() << " long, corner " << corner.x << ","
                                << corner.y;
                        }
                    }
                }
            }
        }
    }
    EXPECT_NE(face.text_on_background(texts[0], 16, {0, 0, 0}, {192, 192, 192}), nullptr)
        << "the pixels of a plain line are kept";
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
            if (outline && ((x + y) & 1) == 0 && on_canvas(placement, cx, cy, expected))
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

// A source of its own size whose pixels differ from each other and from the canvas's.
Bitmap source_picture() {
    Bitmap bitmap(11, 6);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.set_pixel(x, y, {std::uint8_t(200 + x), std::uint8_t(3 + y), 77});
    }
    return bitmap;
}

// Source rectangles inside the source, running out of it on any side, and destinations
// inside the canvas and running out of it.
struct CopyCase {
    Rect source;
    Point corner;
};

const CopyCase kCopies[] = {
    {{0, 0, 11, 6}, {0, 0}}, {{2, 1, 5, 3}, {7, 2}},    {{-3, -2, 9, 5}, {4, 1}},
    {{6, 3, 9, 7}, {40, 4}}, {{0, 0, 11, 6}, {-4, -3}}, {{1, 1, 1, 1}, {30, 8}},
    {{20, 0, 3, 3}, {1, 1}},
};

TEST(PainterUnscaledCopy, TakesTheSourcePixelAtTheSameOffsetWhereThereIsOne) {
    const Bitmap source = source_picture();
    for (const Placement& placement : kPlacements) {
        for (const CopyCase& copy : kCopies) {
            Rect destination{copy.corner.x, copy.corner.y, copy.source.width, copy.source.height};
            Bitmap drawn = canvas();
            Painter(drawn, placement.origin, placement.clip)
                .stretch_blit(source, copy.source, destination);
            Bitmap expected = canvas();
            for (int y = 0; y < destination.height; ++y) {
                for (int x = 0; x < destination.width; ++x) {
                    int sx = copy.source.x + x;
                    int sy = copy.source.y + y;
                    int cx = destination.x + x + placement.origin.x;
                    int cy = destination.y + y + placement.origin.y;
                    if (source.rect().contains({sx, sy}) && on_canvas(placement, cx, cy, expected))
                        expected.set_pixel(cx, cy, source.pixel(sx, sy));
                }
            }
            ASSERT_EQ(first_difference(drawn, expected), "")
                << placement.name << ", source " << copy.source.x << "," << copy.source.y << " "
                << copy.source.width << "x" << copy.source.height << " to " << copy.corner.x << ","
                << copy.corner.y;
        }
    }
}

// Along one axis of a copy that does not shrink, the source pixel of destination pixel `k`.
int nearest_source(int k, int source_start, int source_size, int destination_size) {
    return source_start + (k * source_size + (source_size - 1) / 2) / destination_size;
}

TEST(StretchPicture, AWidthKeptOrEnlargedTakesTheNearestSourcePixels) {
    const Bitmap source = source_picture();
    struct Case {
        Rect source;
        device::Size size;
        Rect wanted;
    };
    // The same width with the height kept or doubled (each row a copy of the source's),
    // a wider picture, sources running out of the bitmap, and a part of the destination.
    const Case cases[] = {
        {{0, 0, 11, 6}, {11, 6}, {0, 0, 11, 6}}, {{0, 0, 11, 6}, {11, 12}, {0, 0, 11, 12}},
        {{2, 1, 7, 3}, {7, 9}, {0, 0, 7, 9}},    {{0, 0, 11, 6}, {23, 6}, {0, 0, 23, 6}},
        {{-3, -1, 9, 4}, {9, 8}, {0, 0, 9, 8}},  {{5, 2, 9, 5}, {9, 5}, {0, 0, 9, 5}},
        {{0, 0, 11, 6}, {11, 6}, {3, 2, 5, 3}},  {{1, 0, 4, 6}, {13, 13}, {2, 5, 9, 4}},
    };
    for (const Case& c : cases) {
        device::StretchedPicture picture =
            device::stretch_picture(source, c.source, c.size, c.wanted);
        for (int y = c.wanted.y; y < c.wanted.bottom(); ++y) {
            for (int x = c.wanted.x; x < c.wanted.right(); ++x) {
                int sx = nearest_source(x, c.source.x, c.source.width, c.size.width);
                int sy = nearest_source(y, c.source.y, c.source.height, c.size.height);
                bool readable = c.source.intersected(source.rect()).contains({sx, sy});
                ASSERT_EQ(picture.drawn.contains({x, y}), readable)
                    << "at " << x << "," << y << " of " << c.size.width << "x" << c.size.height;
                if (!readable)
                    continue;
                ASSERT_EQ(picture.pixels.pixel(x - picture.drawn.x, y - picture.drawn.y),
                          source.pixel(sx, sy))
                    << "at " << x << "," << y << " of " << c.size.width << "x" << c.size.height;
            }
        }
    }
}

} // namespace
