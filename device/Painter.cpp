#include "Painter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// How the pixels of two sizes go together along one axis, as the platform's stretching
// pairs them: pixel i of the larger size goes with pixel (i * smaller + (smaller - 1) / 2) /
// larger of the smaller one, rounded down (a line-drawing step whose error starts half way).
// Measured on Wine for sizes from 2 to 100 either way.

// Along one axis of a blit that does not shrink, for the destination pixels from `first`
// on, the source pixel each one takes: the destination pixels of the painted range whose
// source pixel lies in the source bitmap. A source pixel never comes before the previous
// pixel's, so those destination pixels lie in one run.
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
    long long scaled = static_cast<long long>(painted.start - destination.start) * source.size +
                       (source.size - 1) / 2;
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

// Along one axis of a blit that shrinks, for the destination pixels from `first` on, the
// run of source pixels each one combines: those that go with it, so that every source pixel
// counts exactly once. Only the part of a run that is readable is kept.
struct CombinedSources {
    int first = 0;
    std::vector<Span> runs;
};

CombinedSources combined_sources(Span painted, Span destination, Span source, Span readable) {
    // The first source pixel that goes with destination pixel `d` or a later one (both
    // counted from their starts): s * D + (D - 1) / 2 >= d * S.
    auto first_source = [&](long long d) {
        long long numerator = d * source.size - (destination.size - 1) / 2;
        long long denominator = destination.size;
        return numerator <= 0 ? 0 : (numerator + denominator - 1) / denominator;
    };
    CombinedSources combined;
    combined.runs.reserve(static_cast<std::size_t>(painted.size));
    for (int d = painted.start; d < painted.end(); ++d) {
        long long from = source.start + first_source(d - destination.start);
        long long to = source.start + first_source(d - destination.start + 1);
        from = std::max<long long>(from, readable.start);
        to = std::min<long long>(to, readable.end());
        if (from >= to)
            continue;
        if (combined.runs.empty())
            combined.first = d;
        combined.runs.push_back({static_cast<int>(from), static_cast<int>(to - from)});
    }
    return combined;
}

// Either axis as runs of sources: one pixel each where it does not shrink.
CombinedSources axis_sources(Span painted, Span destination, Span source, Span readable) {
    if (source.size > destination.size)
        return combined_sources(painted, destination, source, readable);
    NearestSources nearest = nearest_sources(painted, destination, source, readable);
    CombinedSources runs;
    runs.first = nearest.first;
    runs.runs.reserve(nearest.sources.size());
    for (int s : nearest.sources)
        runs.runs.push_back({s, 1});
    return runs;
}

// The AND of the channels does not care where a pixel begins: the row's bytes are ANDed
// eight at a time.
void and_bytes(std::uint8_t* into, const std::uint8_t* from, std::size_t count) {
    std::size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, into + k, 8);
        std::memcpy(&b, from + k, 8);
        a &= b;
        std::memcpy(into + k, &a, 8);
    }
    for (; k < count; ++k)
        into[k] &= from[k];
}

Color and_of(Color a, Color b) {
    return {static_cast<std::uint8_t>(a.r & b.r), static_cast<std::uint8_t>(a.g & b.g),
            static_cast<std::uint8_t>(a.b & b.b)};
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
    if (source_rect.width > destination.width || source_rect.height > destination.height) {
        shrink_blit(source, source_rect, place, area, in_source);
        return;
    }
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

// Each destination pixel is the AND of the source pixels it takes, a rectangle of them:
// BLACKONWHITE, the stretch mode a device context starts with. Rows are combined first, one
// source row at a time, then the columns of the combined row.
void Painter::shrink_blit(const Bitmap& source, Rect source_rect, Rect place, Rect area,
                          Rect in_source) {
    if (&source == m_target) {
        // The rows written would be read again.
        const Bitmap copy = source;
        shrink_blit(copy, source_rect, place, area, in_source);
        return;
    }
    CombinedSources rows =
        axis_sources({area.y, area.height}, {place.y, place.height},
                     {source_rect.y, source_rect.height}, {in_source.y, in_source.height});
    CombinedSources columns =
        axis_sources({area.x, area.width}, {place.x, place.width},
                     {source_rect.x, source_rect.width}, {in_source.x, in_source.width});
    if (columns.runs.empty())
        return;
    const Span read{columns.runs.front().start,
                    columns.runs.back().end() - columns.runs.front().start};
    std::vector<Color> combined(static_cast<std::size_t>(read.size));
    for (std::size_t i = 0; i < rows.runs.size(); ++i) {
        const Span run = rows.runs[i];
        const Color* first = source.row(run.start) + read.start;
        std::copy_n(first, read.size, combined.begin());
        auto* into = reinterpret_cast<std::uint8_t*>(combined.data());
        const std::size_t bytes = combined.size() * sizeof(Color);
        for (int y = run.start + 1; y < run.end(); ++y)
            and_bytes(into, reinterpret_cast<const std::uint8_t*>(source.row(y) + read.start),
                      bytes);
        Color* to = m_target->row(rows.first + static_cast<int>(i)) + columns.first;
        for (std::size_t j = 0; j < columns.runs.size(); ++j) {
            const Span column = columns.runs[j];
            Color pixel = combined[static_cast<std::size_t>(column.start - read.start)];
            for (int x = column.start + 1; x < column.end(); ++x)
                pixel = and_of(pixel, combined[static_cast<std::size_t>(x - read.start)]);
            to[j] = pixel;
        }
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
