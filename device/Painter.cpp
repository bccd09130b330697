#include "Painter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace device {

namespace {

// A colour as a block of sixteen pixels, 48 bytes that are written as three 16-byte words.
// The block repeats with every pixel, so a span's last block may overlap the one before.
class ColorBlock {
public:
    static constexpr int kPixels = 16;

    explicit ColorBlock(Color color) { std::fill_n(m_pixels, kPixels, color); }

    // At least kPixels of them.
    void fill(Color* span, int count) const {
        for (int i = 0; i + kPixels < count; i += kPixels)
            std::memcpy(span + i, m_pixels, sizeof m_pixels);
        std::memcpy(span + count - kPixels, m_pixels, sizeof m_pixels);
    }

private:
    Color m_pixels[kPixels];
};

} // namespace

Painter::Painter(Bitmap& target, Point origin, Rect clip)
    : m_target(&target), m_origin(origin), m_clip(clip.intersected(target.rect())) {}

Painter Painter::clipped_to(Rect rect) const {
    Painter clipped = *this;
    clipped.m_clip = m_clip.intersected(rect.translated(m_origin.x, m_origin.y));
    return clipped;
}

bool Painter::to_target(Point point, int* x, int* y) const {
    *x = point.x + m_origin.x;
    *y = point.y + m_origin.y;
    return m_clip.contains({*x, *y});
}

// Rows as wide as the bitmap follow each other in memory and are filled as one span; rows
// narrower than a block (the lines of edges) pixel by pixel.
void Painter::fill_rect(Rect rect, Color color) {
    Rect area = rect.translated(m_origin.x, m_origin.y).intersected(m_clip);
    if (area.is_empty())
        return;
    const std::ptrdiff_t stride = m_target->width();
    Color* row = m_target->row(area.y) + area.x;
    if (area.width < ColorBlock::kPixels) {
        for (int y = 0; y < area.height; ++y, row += stride)
            std::fill_n(row, area.width, color);
        return;
    }
    const ColorBlock block(color);
    if (area.width == stride) {
        block.fill(row, area.width * area.height);
        return;
    }
    for (int y = 0; y < area.height; ++y, row += stride)
        block.fill(row, area.width);
}

void Painter::set_pixel(Point point, Color color) {
    int x = 0;
    int y = 0;
    if (to_target(point, &x, &y))
        m_target->set_pixel(x, y, color);
}

void Painter::invert_pixel(Point point) {
    int x = 0;
    int y = 0;
    if (to_target(point, &x, &y))
        m_target->set_pixel(x, y, m_target->pixel(x, y).inverted());
}

// Only the part of the destination inside the clip is worked out.
void Painter::stretch_blit(const Bitmap& source, Rect source_rect, Rect destination) {
    if (destination.is_empty() || source_rect.is_empty())
        return;
    Rect place = destination.translated(m_origin.x, m_origin.y);
    Rect wanted = place.intersected(m_clip).translated(-place.x, -place.y);
    if (wanted.is_empty())
        return;
    draw_picture(stretch_picture(source, source_rect, destination.size(), wanted),
                 {destination.x, destination.y});
}

void Painter::draw_picture(const StretchedPicture& picture, Point corner) {
    Rect place = picture.drawn.translated(corner.x + m_origin.x, corner.y + m_origin.y);
    Rect area = place.intersected(m_clip);
    if (area.is_empty())
        return;
    const int left = area.x - place.x;
    for (int y = area.y; y < area.bottom(); ++y)
        std::copy_n(picture.pixels.row(y - place.y) + left, area.width, m_target->row(y) + area.x);
}

// Each glyph is clipped as a whole, and its runs only where it is partly out.
void Painter::draw_text(int left, int baseline, std::u16string_view text, const FontFace& face,
                        int pixel_height, Color color) {
    int pen = left + m_origin.x;
    int baseline_y = baseline + m_origin.y;
    const std::ptrdiff_t stride = m_target->width();
    for (char16_t c : text) {
        const FontFace::Glyph& glyph = face.glyph(c, pixel_height);
        Rect box{pen + glyph.left, baseline_y - glyph.top, glyph.width, glyph.height};
        pen += glyph.advance;
        Rect visible = box.intersected(m_clip);
        if (visible.is_empty())
            continue;
        if (visible == box) {
            Color* top_left = m_target->row(box.y) + box.x;
            for (const FontFace::Run& run : glyph.runs)
                std::fill_n(top_left + run.row * stride + run.column, run.length, color);
            continue;
        }
        for (const FontFace::Run& run : glyph.runs) {
            int y = box.y + run.row;
            int start = box.x + run.column;
            int end = start + run.length;
            if (y < visible.y || y >= visible.bottom())
                continue;
            start = std::max(start, visible.x);
            end = std::min(end, visible.right());
            if (start >= end)
                continue;
            std::fill_n(m_target->row(y) + start, end - start, color);
        }
    }
}

} // namespace device
