#include "StretchedPicture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace device {

namespace {

// How the pixels of two sizes go together along one axis, as the platform's stretching
// pairs them: pixel i of the larger size goes with pixel (i * smaller + (smaller - 1) / 2) /
// larger of the smaller one, rounded down (a line-drawing step whose error starts half way).
// Measured on Wine for sizes from 2 to 100 either way.

struct Span {
    int start = 0;
    int size = 0;
    int end() const { return start + size; }
};

// Along one axis of a copy that does not shrink, for the destination pixels from `first`
// on, the source pixel each one takes: the destination pixels of the wanted range whose
// source pixel lies in the source bitmap. A source pixel never comes before the previous
// pixel's, so those destination pixels lie in one run.
struct NearestSources {
    int first = 0;
    std::vector<int> sources;
};

// Steps through the destination without a division per pixel: the source position
// advances by the whole part of the scale, and by one more whenever the remainders add up.
NearestSources nearest_sources(Span wanted, Span destination, Span source, Span readable) {
    NearestSources nearest;
    nearest.sources.reserve(static_cast<std::size_t>(wanted.size));
    // In 64 bits: with a scale far from one, a step or the remainders would not fit in 32.
    long long scaled = static_cast<long long>(wanted.start - destination.start) * source.size +
                       (source.size - 1) / 2;
    long long s = source.start + scaled / destination.size;
    long long remainder = scaled % destination.size;
    const long long step = source.size / destination.size;
    const long long step_remainder = source.size % destination.size;
    for (int d = wanted.start; d < wanted.end(); ++d) {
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

// Along one axis of a copy that shrinks, for the destination pixels from `first` on, the
// run of source pixels each one combines: those that go with it, so that every source pixel
// counts exactly once. Only the part of a run that is readable is kept.
struct CombinedSources {
    int first = 0;
    std::vector<Span> runs;
};

CombinedSources combined_sources(Span wanted, Span destination, Span source, Span readable) {
    // The first source pixel that goes with destination pixel `d` or a later one (both
    // counted from their starts): s * D + (D - 1) / 2 >= d * S.
    auto first_source = [&](long long d) {
        long long numerator = d * source.size - (destination.size - 1) / 2;
        long long denominator = destination.size;
        return numerator <= 0 ? 0 : (numerator + denominator - 1) / denominator;
    };
    CombinedSources combined;
    combined.runs.reserve(static_cast<std::size_t>(wanted.size));
    for (int d = wanted.start; d < wanted.end(); ++d) {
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
CombinedSources axis_sources(Span wanted, Span destination, Span source, Span readable) {
    if (source.size > destination.size)
        return combined_sources(wanted, destination, source, readable);
    NearestSources nearest = nearest_sources(wanted, destination, source, readable);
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

// Each destination pixel takes its nearest source pixel; a row from the same source row
// as the one above is a copy of it.
StretchedPicture enlarged(const Bitmap& source, Rect source_rect, Size size, Rect wanted) {
    const Rect readable = source_rect.intersected(source.rect());
    NearestSources rows =
        nearest_sources({wanted.y, wanted.height}, {0, size.height},
                        {source_rect.y, source_rect.height}, {readable.y, readable.height});
    NearestSources columns =
        nearest_sources({wanted.x, wanted.width}, {0, size.width},
                        {source_rect.x, source_rect.width}, {readable.x, readable.width});
    if (rows.sources.empty() || columns.sources.empty())
        return {};
    const int width = static_cast<int>(columns.sources.size());
    const int height = static_cast<int>(rows.sources.size());
    StretchedPicture picture{{columns.first, rows.first, width, height}, Bitmap(width, height)};
    // The sources of a row never go back, so that when the last lies as far from the first
    // as the row is wide they follow each other: the row is a copy of the source's.
    const bool same_width = columns.sources.back() - columns.sources.front() == width - 1;
    for (int i = 0; i < height; ++i) {
        Color* to = picture.pixels.row(i);
        if (i > 0 && rows.sources[i] == rows.sources[i - 1]) {
            const Color* above = static_cast<const Bitmap&>(picture.pixels).row(i - 1);
            std::copy_n(above, width, to);
            continue;
        }
        const Color* from = source.row(rows.sources[i]);
        if (same_width) {
            std::copy_n(from + columns.sources.front(), width, to);
            continue;
        }
        for (int j = 0; j < width; ++j)
            to[j] = from[columns.sources[j]];
    }
    return picture;
}

// Each destination pixel is the AND of the source pixels it takes, a rectangle of them.
// Rows are combined first, one source row at a time, then the columns of the combined row.
StretchedPicture shrunk(const Bitmap& source, Rect source_rect, Size size, Rect wanted) {
    const Rect readable = source_rect.intersected(source.rect());
    CombinedSources rows =
        axis_sources({wanted.y, wanted.height}, {0, size.height},
                     {source_rect.y, source_rect.height}, {readable.y, readable.height});
    CombinedSources columns =
        axis_sources({wanted.x, wanted.width}, {0, size.width}, {source_rect.x, source_rect.width},
                     {readable.x, readable.width});
    if (rows.runs.empty() || columns.runs.empty())
        return {};
    const int width = static_cast<int>(columns.runs.size());
    const int height = static_cast<int>(rows.runs.size());
    StretchedPicture picture{{columns.first, rows.first, width, height}, Bitmap(width, height)};
    const Span read{columns.runs.front().start,
                    columns.runs.back().end() - columns.runs.front().start};
    std::vector<Color> combined(static_cast<std::size_t>(read.size));
    auto* into = reinterpret_cast<std::uint8_t*>(combined.data());
    const std::size_t bytes = combined.size() * sizeof(Color);
    for (int i = 0; i < height; ++i) {
        const Span run = rows.runs[static_cast<std::size_t>(i)];
        std::copy_n(source.row(run.start) + read.start, read.size, combined.begin());
        for (int y = run.start + 1; y < run.end(); ++y)
            and_bytes(into, reinterpret_cast<const std::uint8_t*>(source.row(y) + read.start),
                      bytes);
        Color* to = picture.pixels.row(i);
        for (int j = 0; j < width; ++j) {
            const Span column = columns.runs[static_cast<std::size_t>(j)];
            Color pixel = combined[static_cast<std::size_t>(column.start - read.start)];
            for (int x = column.start + 1; x < column.end(); ++x)
                pixel = and_of(pixel, combined[static_cast<std::size_t>(x - read.start)]);
            to[j] = pixel;
        }
    }
    return picture;
}

} // namespace

StretchedPicture stretch_picture(const Bitmap& source, Rect source_rect, Size size, Rect wanted) {
    wanted = wanted.intersected({0, 0, size.width, size.height});
    if (wanted.is_empty() || source_rect.is_empty())
        return {};
    if (source_rect.width > size.width || source_rect.height > size.height)
        return shrunk(source, source_rect, size, wanted);
    return enlarged(source, source_rect, size, wanted);
}

} // namespace device
