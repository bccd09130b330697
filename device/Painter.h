#pragma once

#include "Bitmap.h"
#include "Font.h"
#include "StretchedPicture.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace device {

// Draws on a bitmap through an origin and a clip rectangle, both in the bitmap's pixels;
// the drawing calls take coordinates relative to the origin.
class Painter {
public:
    Painter(Bitmap& target, Point origin, Rect clip);

    Point origin() const { return m_origin; }
    // The same painter, clipped further to a rectangle in its own coordinates.
    Painter clipped_to(Rect rect) const;

    void fill_rect(Rect rect, Color color);
    void set_pixel(Point point, Color color);
    // The pixels of the rectangle's outline whose coordinates add up to an even number,
    // inverted: drawn twice, the dots are gone again.
    void invert_dotted_outline(Rect rect);
    // The whole source rectangle, stretched or shrunk to the destination as
    // stretch_picture() does it. The source may be the target: it is read before any
    // pixel is drawn.
    void stretch_blit(const Bitmap& source, Rect source_rect, Rect destination);
    // A stretched picture, its destination's top left corner at `corner`.
    void draw_picture(const StretchedPicture& picture, Point corner);
    // Text on one line, its first character's origin at `left` on the baseline `baseline`.
    void draw_text(int left, int baseline, std::u16string_view text, const FontFace& face,
                   int pixel_height, Color color);

    // A line of text from its top left corner, over the box of the text (as wide as it
    // advances, as high as the font) filled with `background` first where there is one.
    void draw_text_line(int left, int top, std::u16string_view text, const FontFace& face,
                        int pixel_height, Color color, std::optional<Color> background);

private:
    bool to_target(Point point, int* x, int* y) const;
    // The pixels of a line `count` long from `from`, along a row or down a column, whose
    // coordinates add up to an even number, inverted.
    void invert_dots(Point from, int count, bool along_row);
    // The source rectangle drawn unscaled at `place`, in the target's pixels.
    void copy_rows(const Bitmap& source, Rect source_rect, Rect place);
    // The area's rows, in the target's pixels, from the first of a source's rows on.
    void copy_pixels(const Color* from, std::ptrdiff_t from_stride, Rect area);

    Bitmap* m_target;
    Point m_origin;
    Rect m_clip;
};

} // namespace device
