#include "Painter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// A grey's three channels are the same byte, so its pixels are that byte repeated.
bool is_grey(Color color) {
    return color.r == color.g && color.g == color.b;
}

// A colour's pixels as the words that write a span of them: a span is three bytes a pixel,
// so its bytes repeat every three, and an eight-byte word of them starts at one of three
// places in the pattern. A span of three pixels or more is written word by word, its last
// word ending where the span ends (overlapping the one before), so that nothing past it is
// touched; one or two pixels, most of a glyph's runs, are written as their first and last
// pixel (the same one when there is one), without a branch on which. Assigning the
// three-byte pixel itself makes the compiler put it together on the stack for every pixel.
class ColorWords {
public:
    explicit ColorWords(Color color) {
        const std::uint8_t pattern[10] = {color.r, color.g, color.b, color.r, color.g,
                                          color.b, color.r, color.g, color.b, color.r};
        for (int phase = 0; phase < 3; ++phase)
            std::memcpy(&m_words[phase], pattern + phase, sizeof m_words[phase]);
        std::memcpy(&m_red_green, pattern, sizeof m_red_green);
        m_blue = color.b;
    }

    void fill(Color* span, int count) const {
        auto* bytes = reinterpret_cast<std::uint8_t*>(span);
        if (count >= 3) {
            const std::size_t end = static_cast<std::size_t>(count) * sizeof(Color);
            int phase = 0;
            for (std::size_t at = 0; at + sizeof(Word) < end; at += sizeof(Word)) {
                std::memcpy(bytes + at, &m_words[phase], sizeof(Word));
                phase = phase == 0 ? 2 : phase - 1; // eight bytes on, two places on
            }
            // A multiple of three less eight is one more than a multiple of three.
            std::memcpy(bytes + end - sizeof(Word), &m_words[1], sizeof(Word));
        } else if (count > 0) {
            set(bytes);
            set(bytes + (count - 1) * std::ptrdiff_t(sizeof(Color)));
        }
    }

    // One pixel a row, down a column: the lines of edges. The colour's bytes are held in
    // locals (the pixels' bytes could alias the members, which would be read again for
    // every pixel), and four rows are written a turn.
    void fill_column(Color* top, std::ptrdiff_t stride, int height) const {
        auto* bytes = reinterpret_cast<std::uint8_t*>(top);
        const std::ptrdiff_t step = stride * static_cast<std::ptrdiff_t>(sizeof(Color));
        const std::uint16_t red_green = m_red_green;
        const std::uint8_t blue = m_blue;
        auto set_at = [red_green, blue](std::uint8_t* pixel) {
            std::memcpy(pixel, &red_green, sizeof red_green);
            pixel[2] = blue;
        };
        int y = 0;
        for (; y + 4 <= height; y += 4, bytes += 4 * step) {
            set_at(bytes);
            set_at(bytes + step);
            set_at(bytes + 2 * step);
            set_at(bytes + 3 * step);
        }
        for (; y < height; ++y, bytes += step)
            set_at(bytes);
    }

private:
    using Word = std::uint64_t;

    void set(std::uint8_t* pixel) const {
        std::memcpy(pixel, &m_red_green, sizeof m_red_green);
        pixel[2] = m_blue;
    }

    Word m_words[3];
    std::uint16_t m_red_green;
    std::uint8_t m_blue;
};

// A glyph's row over the target's, a block of bytes at a time: where the mask is set, the
// colour's byte, elsewhere the target's own. Bytes of the block past the glyph are read and
// written back as they were.
class GlyphBlend {
public:
    using Glyph = FontFace::Glyph;

    explicit GlyphBlend(Color color) {
        std::uint8_t pattern[Glyph::kMaskBlock * Glyph::kMaxMaskBlocks] = {color.r, color.g,
                                                                           color.b};
        for (std::size_t filled = 3; filled < sizeof pattern; filled *= 2)
            std::memcpy(pattern + filled, pattern, std::min(filled, sizeof pattern - filled));
        std::memcpy(m_colour, pattern, sizeof pattern);
    }

    void draw(const Glyph& glyph, std::uint8_t* top_left, std::ptrdiff_t row_step) const {
        // By the number of blocks, so that the loop over a row's blocks is unrolled.
        switch (glyph.mask_blocks) {
        case 1:
            draw_rows<1>(glyph, top_left, row_step);
            break;
        case 2:
            draw_rows<2>(glyph, top_left, row_step);
            break;
        default:
            draw_rows<Glyph::kMaxMaskBlocks>(glyph, top_left, row_step);
            break;
        }
    }

    // A whole text's mask, the runs of blocks that hold pixels. Three blocks are 48 bytes,
    // sixteen pixels: a run is blended three blocks a turn with the colour's bytes in the
    // same three places.
    void draw(const FontFace::TextMask& text, std::uint8_t* top_left,
              std::ptrdiff_t row_step) const {
        const std::ptrdiff_t mask_step = text.blocks * std::ptrdiff_t(Glyph::kMaskBlock);
        for (const FontFace::TextMask::Span& span : text.spans) {
            const std::ptrdiff_t offset = span.first * std::ptrdiff_t(Glyph::kMaskBlock);
            std::uint8_t* target = top_left + span.row * row_step + offset;
            const std::uint8_t* mask = text.masks.data() + span.row * mask_step + offset;
            // A block is sixteen bytes on, one more than a multiple of three: the colour's
            // bytes begin at the next place in the pixel.
            const int phase = span.first % 3;
            const Block first = m_colour[phase];
            const Block second = m_colour[phase == 2 ? 0 : phase + 1];
            const Block third = m_colour[phase == 0 ? 2 : phase - 1];
            int left = span.end - span.first;
            for (; left >= 3;
                 left -= 3, target += 3 * Glyph::kMaskBlock, mask += 3 * Glyph::kMaskBlock) {
                blend(target, mask, first);
                blend(target + Glyph::kMaskBlock, mask + Glyph::kMaskBlock, second);
                blend(target + 2 * Glyph::kMaskBlock, mask + 2 * Glyph::kMaskBlock, third);
            }
            if (left > 0)
                blend(target, mask, first);
            if (left > 1)
                blend(target + Glyph::kMaskBlock, mask + Glyph::kMaskBlock, second);
        }
    }

private:
    using Block = std::uint8_t __attribute__((vector_size(Glyph::kMaskBlock)));

    template <int Blocks>
    void draw_rows(const Glyph& glyph, std::uint8_t* top_left, std::ptrdiff_t row_step) const {
        const std::uint8_t* mask = glyph.masks.data();
        for (int y = 0; y < glyph.height; ++y, top_left += row_step) {
            for (int b = 0; b < Blocks; ++b, mask += Glyph::kMaskBlock)
                blend(top_left + b * Glyph::kMaskBlock, mask, m_colour[b]);
        }
    }

    static void blend(std::uint8_t* target, const std::uint8_t* mask_bytes, const Block& colour) {
        Block pixels;
        Block mask;
        std::memcpy(&pixels, target, sizeof pixels);
        std::memcpy(&mask, mask_bytes, sizeof mask);
        pixels = (pixels & ~mask) | (colour & mask);
        std::memcpy(target, &pixels, sizeof pixels);
    }

    // The colour's bytes from a pixel's first on: a block that begins at a pixel's first,
    // second or third byte.
    Block m_colour[Glyph::kMaxMaskBlocks];
    static_assert(Glyph::kMaxMaskBlocks == 3 && Glyph::kMaskBlock % 3 == 1);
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

// Lines one pixel wide (those of edges) go down their column, and other rows narrower than
// a block pixel by pixel: a call would cost more than their few bytes. Wider rows of a grey
// are set byte by byte, and rows as wide as the bitmap follow each other in memory as one
// span. Other colours are written into the first row in blocks, and that row is copied
// into the others.
void Painter::fill_rect(Rect rect, Color color) {
    Rect area = rect.translated(m_origin.x, m_origin.y).intersected(m_clip);
    if (area.is_empty())
        return;
    const std::ptrdiff_t stride = m_target->width();
    Color* first = m_target->row(area.y) + area.x;
    if (area.width == 1) {
        ColorWords(color).fill_column(first, stride, area.height);
        return;
    }
    Color* const end = first + area.height * stride;
    if (area.width < ColorBlock::kPixels) {
        const ColorWords words(color);
        for (Color* row = first; row != end; row += stride)
            words.fill(row, area.width);
        return;
    }
    const std::size_t row_bytes = static_cast<std::size_t>(area.width) * sizeof(Color);
    if (is_grey(color)) {
        if (area.width == stride) {
            std::memset(static_cast<void*>(first), color.r, row_bytes * area.height);
            return;
        }
        const int grey = color.r;
        for (Color* row = first; row != end; row += stride)
            std::memset(static_cast<void*>(row), grey, row_bytes);
        return;
    }
    ColorBlock(color).fill(first, area.width);
    for (Color* row = first + stride; row != end; row += stride)
        std::memcpy(static_cast<void*>(row), first, row_bytes);
}

void Painter::set_pixel(Point point, Color color) {
    int x = 0;
    int y = 0;
    if (to_target(point, &x, &y))
        m_target->set_pixel(x, y, color);
}

void Painter::invert_dotted_outline(Rect rect) {
    if (rect.is_empty())
        return;
    invert_dots({rect.x, rect.y}, rect.width, true);
    if (rect.height > 1)
        invert_dots({rect.x, rect.bottom() - 1}, rect.width, true);
    invert_dots({rect.x, rect.y + 1}, rect.height - 2, false);
    if (rect.width > 1)
        invert_dots({rect.right() - 1, rect.y + 1}, rect.height - 2, false);
}

// The line is clipped as a whole first; the dots keep the parity of the painter's own
// coordinates, whatever the origin.
void Painter::invert_dots(Point from, int count, bool along_row) {
    if (count <= 0)
        return;
    Rect line = along_row ? Rect{from.x, from.y, count, 1} : Rect{from.x, from.y, 1, count};
    Rect area = line.translated(m_origin.x, m_origin.y).intersected(m_clip);
    if (area.is_empty())
        return;
    // The first dot: the first pixel of the clipped line, or the one after it.
    int first_x = area.x - m_origin.x;
    int first_y = area.y - m_origin.y;
    int skip = (first_x + first_y) & 1;
    // Not through Color, for the reason ColorWords gives; 255 - v is ~v.
    auto* bytes = reinterpret_cast<std::uint8_t*>(m_target->row(area.y) + area.x);
    const int length = along_row ? area.width : area.height;
    const std::ptrdiff_t step = (along_row ? 1 : m_target->width()) * std::ptrdiff_t(sizeof(Color));
    // The first two channels as one 16-bit word, the third as a byte.
    const std::ptrdiff_t dot_step = 2 * step;
    bytes += skip * step;
    for (int i = skip; i < length; i += 2, bytes += dot_step) {
        std::uint16_t red_green = 0;
        std::memcpy(&red_green, bytes, sizeof red_green);
        red_green = static_cast<std::uint16_t>(~red_green);
        std::memcpy(bytes, &red_green, sizeof red_green);
        bytes[2] = static_cast<std::uint8_t>(~bytes[2]);
    }
}

// Only the part of the destination inside the clip is worked out. A copy at the same size
// from another bitmap (a window's surface onto the screen) is drawn from the source's rows.
void Painter::stretch_blit(const Bitmap& source, Rect source_rect, Rect destination) {
    if (destination.is_empty() || source_rect.is_empty())
        return;
    Rect place = destination.translated(m_origin.x, m_origin.y);
    if (destination.size() == source_rect.size() && &source != m_target) {
        copy_rows(source, source_rect, place);
        return;
    }
    Rect wanted = place.intersected(m_clip).translated(-place.x, -place.y);
    if (wanted.is_empty())
        return;
    draw_picture(stretch_picture(source, source_rect, destination.size(), wanted),
                 {destination.x, destination.y});
}

// Each pixel of the place in the clip takes the source pixel at the same offset, where
// that lies in the source bitmap.
void Painter::copy_rows(const Bitmap& source, Rect source_rect, Rect place) {
    const int dx = place.x - source_rect.x;
    const int dy = place.y - source_rect.y;
    Rect area = place.intersected(m_clip).intersected(source.rect().translated(dx, dy));
    if (area.is_empty())
        return;
    copy_pixels(source.row(area.y - dy) + (area.x - dx), source.width(), area);
}

// The rows of the area from those of a source `from_stride` pixels apart.
void Painter::copy_pixels(const Color* from, std::ptrdiff_t from_stride, Rect area) {
    const std::ptrdiff_t stride = m_target->width();
    Color* to = m_target->row(area.y) + area.x;
    const std::size_t row_bytes = static_cast<std::size_t>(area.width) * sizeof(Color);
    for (int y = 0; y < area.height; ++y, from += from_stride, to += stride)
        std::memcpy(static_cast<void*>(to), from, row_bytes);
}

void Painter::draw_picture(const StretchedPicture& picture, Point corner) {
    Rect place = picture.drawn.translated(corner.x + m_origin.x, corner.y + m_origin.y);
    Rect area = place.intersected(m_clip);
    if (area.is_empty())
        return;
    copy_pixels(picture.pixels.row(area.y - place.y) + (area.x - place.x), picture.pixels.width(),
                area);
}

// A text drawn before, wholly in the clip, is blended in by its kept mask where the mask's
// blocks stay inside the target's rows. Otherwise each glyph is clipped as a whole: one
// wholly in is blended in by its mask where its blocks stay inside the target's row, or
// else drawn in its runs; one partly out in its runs, each clipped.
void Painter::draw_text(int left, int baseline, std::u16string_view text, const FontFace& face,
                        int pixel_height, Color color) {
    int pen = left + m_origin.x;
    int baseline_y = baseline + m_origin.y;
    const std::ptrdiff_t stride = m_target->width();
    const std::ptrdiff_t row_bytes = stride * std::ptrdiff_t(sizeof(Color));
    const GlyphBlend blend(color);
    if (const FontFace::TextMask* kept = face.text_mask(text, pixel_height)) {
        Rect box{pen + kept->left, baseline_y - kept->top, kept->width, kept->height};
        if (box.is_empty())
            return; // none of its characters has a pixel
        const std::ptrdiff_t blocks_end =
            box.x * std::ptrdiff_t(sizeof(Color)) +
            kept->blocks * std::ptrdiff_t(FontFace::Glyph::kMaskBlock);
        if (box.intersected(m_clip) == box && blocks_end <= row_bytes) {
            blend.draw(*kept, reinterpret_cast<std::uint8_t*>(m_target->row(box.y) + box.x),
                       row_bytes);
            return;
        }
    }
    const ColorWords words(color);
    for (char16_t c : text) {
        const FontFace::Glyph& glyph = face.glyph(c, pixel_height);
        Rect box{pen + glyph.left, baseline_y - glyph.top, glyph.width, glyph.height};
        pen += glyph.advance;
        Rect visible = box.intersected(m_clip);
        if (visible.is_empty())
            continue;
        if (visible == box) {
            Color* top_left = m_target->row(box.y) + box.x;
            const std::ptrdiff_t blocks_end =
                box.x * std::ptrdiff_t(sizeof(Color)) +
                glyph.mask_blocks * std::ptrdiff_t(FontFace::Glyph::kMaskBlock);
            if (glyph.mask_blocks > 0 && blocks_end <= row_bytes) {
                blend.draw(glyph, reinterpret_cast<std::uint8_t*>(top_left), row_bytes);
                continue;
            }
            for (const FontFace::Run& run : glyph.runs)
                words.fill(top_left + run.row * stride + run.column, run.length);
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
            words.fill(m_target->row(y) + start, end - start);
        }
    }
}

// Text over a background drawn before is copied as the pixels kept of it.
void Painter::draw_text_line(int left, int top, std::u16string_view text, const FontFace& face,
                             int pixel_height, Color color, std::optional<Color> background) {
    const FontFace::Metrics metrics = face.metrics(pixel_height);
    if (background) {
        if (const StretchedPicture* kept =
                face.text_on_background(text, pixel_height, color, *background)) {
            draw_picture(*kept, {left, top});
            return;
        }
        fill_rect({left, top, face.text_width(text, pixel_height), metrics.height}, *background);
    }
    draw_text(left, top + metrics.ascent, text, face, pixel_height, color);
}

} // namespace device
