#pragma once

#include "StretchedPicture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// The device's one typeface, a real font file read with FreeType, which stands in for
// every face a program asks for. The front end opens the file and hands the face in.
class FontFace {
public:
    static constexpr int kDotsPerInch = 96;

    // A font's metrics at a size, as the platform computes them: the ascent and the descent
    // are the font's own (its Windows ascent and descent where the font has them), each
    // scaled from design units to the size and rounded, not the rasteriser's grid-fitted
    // ones; the letters' width is what the text of the 52 letters measures.
    struct Metrics {
        int ascent = 0;
        int descent = 0;
        int height = 0;        // ascent plus descent
        int letters_width = 0; // advance of "A".."Z" and "a".."z" together
    };

    // The face in the file; null, with the reason in `error`, when it cannot be read.
    static std::unique_ptr<FontFace> open(const std::string& path, std::string* error);

    // `pixel_height` is the em size: a font of -16 in the platform's terms.
    Metrics metrics(int pixel_height) const;

    // A run of a glyph's pixels along one of its rows.
    struct Run {
        int row = 0;
        int column = 0;
        int length = 0;
    };
    // A character's outline rendered in one bit per pixel, with where it stands.
    struct Glyph {
        int advance = 0;
        int left = 0; // from the pen position to the first column
        int top = 0;  // from the baseline up to the first row
        int width = 0;
        int height = 0;
        std::vector<Run> runs; // the pixels where the glyph is, row by row
        // The same pixels as a mask over each row's bytes, three a pixel, 0xFF where the
        // glyph is: `mask_blocks` blocks of kMaskBlock bytes a row, row after row. Text is
        // drawn a block at a time; a glyph too wide for kMaxMaskBlocks has no mask.
        static constexpr int kMaskBlock = 16;
        static constexpr int kMaxMaskBlocks = 3;
        int mask_blocks = 0;
        std::vector<std::uint8_t> masks;
    };
    const Glyph& glyph(char16_t character, int pixel_height) const;
    int text_width(std::u16string_view text, int pixel_height) const;

    // A text's glyphs at a size as one mask over the bytes of the rows they cover, three a
    // pixel, 0xFF where any of the glyphs is: what drawing the glyphs one by one sets.
    struct TextMask {
        int left = 0; // from the pen position to the first column
        int top = 0;  // from the baseline up to the first row
        int width = 0;
        int height = 0;
        int advance = 0; // the pen's way along the whole text
        int blocks = 0;  // of Glyph::kMaskBlock bytes a row
        std::vector<std::uint8_t> masks;
        // The blocks that hold pixels of a glyph, as runs of blocks one after the other
        // along a row: the first block and the one past the last. The others are left out.
        struct Span {
            std::uint16_t row = 0;
            std::uint16_t first = 0;
            std::uint16_t end = 0;
        };
        std::vector<Span> spans;
    };
    // The mask of a text drawn before at that size, made now the second time it is asked
    // for and kept: text drawn once (a line of a log) costs no more than its glyphs, and
    // text drawn again and again (a button's) is composed once. Nothing when the text is
    // not kept (yet, or too large to be).
    const TextMask* text_mask(std::u16string_view text, int pixel_height) const;
    // A kept text drawn in `color` over its box filled with `background` first, as the
    // pixels that leaves: the box is as wide as the text's advance and as high as the
    // font, the baseline at the ascent. Kept for the colours it was drawn in last. Nothing
    // when the text is not kept, or some of its glyphs reach out of the box.
    const StretchedPicture* text_on_background(std::u16string_view text, int pixel_height,
                                               Color color, Color background) const;

    struct Library;
    explicit FontFace(std::unique_ptr<Library> library);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

private:
    // From the table of all glyphs made, made first when missing.
    const Glyph& find_glyph(char16_t character, int pixel_height) const;

    std::unique_ptr<Library> m_library;
};

// Pixels for a size in points on this device.
int pixels_for_points(int points);

} // namespace device
