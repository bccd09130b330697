#include "Painter.h"

#include <algorithm>

namespace device {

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

void Painter::fill_rect(Rect rect, Color color) {
    Rect area = rect.translated(m_origin.x, m_origin.y).intersected(m_clip);
    for (int y = area.y; y < area.bottom(); ++y) {
        Color* row = m_target->row(y);
        std::fill(row + area.x, row + area.right(), color);
    }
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

void Painter::stretch_blit(const Bitmap& source, Rect source_rect, Rect destination) {
    if (destination.is_empty() || source_rect.is_empty())
        return;
    Rect area = destination.translated(m_origin.x, m_origin.y).intersected(m_clip);
    Rect in_source = source_rect.intersected(source.rect());
    for (int y = area.y; y < area.bottom(); ++y) {
        int dy = y - m_origin.y - destination.y;
        int sy = source_rect.y + static_cast<int>(static_cast<long long>(dy) * source_rect.height /
                                                  destination.height);
        if (sy < in_source.y || sy >= in_source.bottom())
            continue;
        const Color* source_row = source.row(sy);
        Color* row = m_target->row(y);
        for (int x = area.x; x < area.right(); ++x) {
            int dx = x - m_origin.x - destination.x;
            int sx = source_rect.x + static_cast<int>(static_cast<long long>(dx) *
                                                      source_rect.width / destination.width);
            if (sx >= in_source.x && sx < in_source.right())
                row[x] = source_row[sx];
        }
    }
}

void Painter::draw_text(int left, int baseline, std::u16string_view text, const FontFace& face,
                        int pixel_height, Color color) {
    int pen = left;
    for (char16_t c : text) {
        const FontFace::Glyph& glyph = face.glyph(c, pixel_height);
        for (int gy = 0; gy < glyph.height; ++gy) {
            for (int gx = 0; gx < glyph.width; ++gx) {
                if (glyph.mask[static_cast<std::size_t>(gy * glyph.width + gx)])
                    set_pixel({pen + glyph.left + gx, baseline - glyph.top + gy}, color);
            }
        }
        pen += glyph.advance;
    }
}

} // namespace device
