#include "Painter.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace device {

namespace {

// Three-byte pixels are stored one at a time when filled one by one; copies go in bulk.
// The first pixel is set, then the filled part is copied after itself until the span is full.
void fill_span(Color* span, int count, Color color) {
    span[0] = color;
    for (int filled = 1; filled < count;) {
        int copied = std::min(filled, count - filled);
        std::copy_n(span, copied, span + filled);
        filled += copied;
    }
}

// Along one axis of a blit, for the destination pixels from `first` on, the source pixel
// nearest to each: the destination pixels of the painted range whose source pixel lies
// in the source bitmap. A source pixel never comes before the previous pixel's, so those
// destination pixels lie in one run.
struct NearestSources {
    int first = 0;
    std::vector<int> sources;
};

struct Span {
    int start = 0;
    int size = 0;
    int end() const { return start + size; }
};

// Steps through the destination without a division per pixel: the source position
// advances by the whole part of the scale, and by one more whenever the remainders add up.
NearestSources nearest_sources(Span painted, Span destination, Span source, Span readable) {
    NearestSources nearest;
    nearest.sources.reserve(static_cast<std::size_t>(painted.size));
    // In 64 bits: with a scale far from one, a step or the remainders would not fit in 32.
    long long scaled = static_cast<long long>(painted.start - destination.start) * source.size;
    long long s = source.start + scaled / destination.size;
    long long remainder = scaled % destination.size;
    const long long step = source.size / destination.size;
    const long long step_remainder = source.size % destination.size;
    for (int d = painted.start; d < painted.end(); ++d) {
        if (s >= readable.start && s < readable.end()) {
            if (nearest.sources.empty())
                nearest.first = d;
            nearest.sources.push_back(static_cast<int>(s));
        }
        s += step;
        remainder += step_remainder;
        if (remainder >= destination.size) {
            ++s;
            remainder -= destination.size;
        }
    }
    return nearest;
}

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

// The rows below the first are copies of it, unless they are too short for a copy to pay.
// Rows as wide as the bitmap follow each other in memory and are filled as one span.
void Painter::fill_rect(Rect rect, Color color) {
    constexpr int kShortestCopiedRow = 16;
    Rect area = rect.translated(m_origin.x, m_origin.y).intersected(m_clip);
    if (area.is_empty())
        return;
    if (area.width == m_target->width()) {
        fill_span(m_target->row(area.y), area.width * area.height, color);
        return;
    }
    if (area.width < kShortestCopiedRow) {
        for (int y = area.y; y < area.bottom(); ++y)
            std::fill_n(m_target->row(y) + area.x, area.width, color);
        return;
    }
    Color* first = m_target->row(area.y) + area.x;
    fill_span(first, area.width, color);
    for (int y = area.y + 1; y < area.bottom(); ++y)
        std::copy_n(first, area.width, m_target->row(y) + area.x);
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
    Rect place = destination.translated(m_origin.x, m_origin.y);
    Rect area = place.intersected(m_clip);
    Rect in_source = source_rect.intersected(source.rect());
    NearestSources rows =
        nearest_sources({area.y, area.height}, {place.y, place.height},
                        {source_rect.y, source_rect.height}, {in_source.y, in_source.height});
    NearestSources columns =
        nearest_sources({area.x, area.width}, {place.x, place.width},
                        {source_rect.x, source_rect.width}, {in_source.x, in_source.width});
    // A row from the same source row as the one above is a copy of it, unless the source
    // is the target itself and the row above may have changed what is read.
    const bool may_copy_rows = &source != m_target;
    const std::size_t width = columns.sources.size();
    for (std::size_t i = 0; i < rows.sources.size(); ++i) {
        Color* to = m_target->row(rows.first + static_cast<int>(i)) + columns.first;
        if (i > 0 && may_copy_rows && rows.sources[i] == rows.sources[i - 1]) {
            const Color* above =
                m_target->row(rows.first + static_cast<int>(i) - 1) + columns.first;
            std::copy_n(above, width, to);
            continue;
        }
        const Color* from = source.row(rows.sources[i]);
        for (std::size_t j = 0; j < width; ++j)
            to[j] = from[columns.sources[j]];
    }
}

// Each glyph is clipped as a whole, and its runs only where it is partly out.
void Painter::draw_text(int left, int baseline, std::u16string_view text, const FontFace& face,
                        int pixel_height, Color color) {
    int pen = left + m_origin.x;
    int baseline_y = baseline + m_origin.y;
    for (char16_t c : text) {
        const FontFace::Glyph& glyph = face.glyph(c, pixel_height);
        Rect box{pen + glyph.left, baseline_y - glyph.top, glyph.width, glyph.height};
        pen += glyph.advance;
        Rect visible = box.intersected(m_clip);
        if (visible.is_empty())
            continue;
        bool whole = visible == box;
        for (const FontFace::Run& run : glyph.runs) {
            int y = box.y + run.row;
            int start = box.x + run.column;
            int end = start + run.length;
            if (!whole) {
                if (y < visible.y || y >= visible.bottom())
                    continue;
                start = std::max(start, visible.x);
                end = std::min(end, visible.right());
                if (start >= end)
                    continue;
            }
            std::fill_n(m_target->row(y) + start, end - start, color);
        }
    }
}

} // namespace device
