/*
 * Opens a scalable font with FreeType and turns characters into one-bit glyphs, and whole texts
 * into masks or finished pictures. Results are computed when first needed and kept in Library
 * under their pixel height. Glyphs are the base: widths add up their advances, compose() merges
 * their runs into a text's mask, and text_picture() colours that mask over a background. The const
 * methods fill these caches and change the size set on the shared face, so calls on one FontFace
 * must not overlap.
 */
#include "Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

namespace device {

// Owns the FreeType handles and what was computed from them. Metrics and glyphs are never dropped,
// so they grow with the heights and characters used; kept texts have a fixed number of places.
struct FontFace::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::map<int, Metrics> metrics;
    // By pixel height and character in one number: text looks a glyph up for every character.
    // The glyphs stay where they are as more come, so references to them stay good.
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    // The glyphs of the first 256 characters at the height last asked for, found without
    // hashing: the system's texts are drawn at one height.
    int latin_height = 0;
    // Points into `glyphs`, and holds null for a character not yet asked for at latin_height.
    std::array<const Glyph*, 256> latin{};
    int current_height = 0;
    // Texts asked for as masks, the oldest replaced when all places are taken: room for
    // the menu's and a screen of the live window's labels and lines together.
    struct KeptText {
        // Height and text together are the key. `composed` is separate from `mask` because an
        // empty mask can mean either not composed yet or too large to keep.
        int pixel_height = 0;
        std::u16string text;
        bool composed = false;
        std::optional<TextMask> mask = std::nullopt; // composed; nothing when too large
        // Drawn over its box, in the colours it was drawn in last.
        struct OnBackground {
            Color color;
            Color background;
            StretchedPicture picture;
        };
        std::optional<OnBackground> on_background = std::nullopt;
    };
    static constexpr std::size_t kKeptTexts = 64;
    // Counted in pixels: 32,768, for instance 1,024 by 32.
    static constexpr long long kLargestPicture = 1 << 15;
    std::vector<KeptText> texts;
    // The place to overwrite next once all are taken; it runs from 0 to 63 and round again.
    std::size_t next_replaced = 0;

    // The face has one size at a time, so this must come before a character is loaded. A width of
    // 0 tells FreeType to use the height for both.
    void use_height(int pixel_height) {
        if (current_height != pixel_height) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_height));
            current_height = pixel_height;
        }
    }

    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    // The face goes first, because FT_Done_FreeType also destroys the faces that belong to the
    // library. Either handle can still be null when open() gave up early.
    ~Library() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace {

// Design units scaled to the em size, rounded to the nearest pixel.
int scaled(long design_units, int pixel_height, int units_per_em) {
    // Numerator and denominator are doubled so that half a pixel can be added without fractions:
    // 1,854 units at 16 pixels with 2,048 to the em give (59,328 + 2,048) / 4,096 = 14.
    long long product = static_cast<long long>(design_units) * pixel_height;
    return static_cast<int>((2 * product + units_per_em) / (2LL * units_per_em));
}

// The glyph's rows as masks of their bytes, from its runs.
void add_masks(FontFace::Glyph& glyph) {
    using Glyph = FontFace::Glyph;
    // Each pixel takes three mask bytes, and a row is padded to whole blocks.
    const int row_bytes = glyph.width * 3;
    const int blocks = (row_bytes + Glyph::kMaskBlock - 1) / Glyph::kMaskBlock;
    // A glyph without pixels, or one wider than the block limit, gets no masks and is described by
    // its runs alone.
    if (blocks == 0 || blocks > Glyph::kMaxMaskBlocks)
        return;
    glyph.mask_blocks = blocks;
    const std::size_t stride = static_cast<std::size_t>(blocks) * Glyph::kMaskBlock;
    glyph.masks.assign(stride * static_cast<std::size_t>(glyph.height), 0);
    for (const FontFace::Run& run : glyph.runs) {
        std::uint8_t* row = glyph.masks.data() + stride * static_cast<std::size_t>(run.row);
        std::fill_n(row + run.column * 3, run.length * 3, std::uint8_t{0xFF});
    }
}

// The glyphs of the text, each at its place from the pen, ORed into one mask; nothing when
// the mask would be larger than is worth keeping.
std::optional<FontFace::TextMask> compose(const FontFace& face, std::u16string_view text,
                                          int pixel_height) {
    using Glyph = FontFace::Glyph;
    // A line a thousand pixels wide at the system font's size; 64 of them kept are 4 MB.
    constexpr long long kLargestMask = 1 << 16;
    // Holding a pointer is sound, since glyphs loaded later in the same text do not move those
    // already kept.
    struct Placed {
        const Glyph* glyph;
        int x;
    };
    std::vector<Placed> placed;
    placed.reserve(text.size());
    int pen = 0;
    int left = 0;
    int right = 0;
    int top = 0;    // up from the baseline
    int bottom = 0; // down from the baseline
    for (char16_t c : text) {
        const Glyph& glyph = face.glyph(c, pixel_height);
        // A glyph without pixels, such as a space, moves the pen but does not widen the box.
        if (!glyph.runs.empty()) {
            const int x = pen + glyph.left;
            // The first glyph with pixels sets the box outright; otherwise the starting zeros
            // would stretch it to the pen's origin and the baseline.
            if (placed.empty()) {
                left = x;
                right = x + glyph.width;
                top = glyph.top;
                // A glyph 12 rows high whose top is 9 above the baseline reaches 3 below it.
                bottom = glyph.height - glyph.top;
            } else {
                left = std::min(left, x);
                right = std::max(right, x + glyph.width);
                top = std::max(top, glyph.top);
                bottom = std::max(bottom, glyph.height - glyph.top);
            }
            placed.push_back({&glyph, x});
        }
        pen += glyph.advance;
    }
    FontFace::TextMask mask;
    mask.advance = pen;
    // A text without pixels still has a mask, one that carries just the advance, and is not taken
    // for one too large.
    if (placed.empty())
        return mask;
    mask.left = left;
    mask.top = top;
    mask.width = right - left;
    mask.height = top + bottom;
    mask.blocks = (mask.width * 3 + Glyph::kMaskBlock - 1) / Glyph::kMaskBlock;
    if (static_cast<long long>(mask.blocks) * Glyph::kMaskBlock * mask.height > kLargestMask)
        return std::nullopt; // and so no more than 4,096 blocks or 65,536 rows, as spans hold
    const std::size_t stride = static_cast<std::size_t>(mask.blocks) * Glyph::kMaskBlock;
    mask.masks.assign(stride * static_cast<std::size_t>(mask.height), 0);
    for (const Placed& at : placed) {
        // Glyphs share a baseline, so a top of 9 in a text whose top is 12 starts at row 3.
        // Neither offset can be negative, as `top` is the largest top and `left` the smallest x.
        const int first_row = top - at.glyph->top;
        const int first_byte = (at.x - left) * 3;
        for (const FontFace::Run& run : at.glyph->runs) {
            std::uint8_t* row =
                mask.masks.data() + stride * static_cast<std::size_t>(first_row + run.row);
            // Bytes are only ever set, never cleared, so glyphs that overlap do not erase one
            // another.
            std::fill_n(row + first_byte + run.column * 3, run.length * 3, std::uint8_t{0xFF});
        }
    }
    // Records where each row has pixels, so that blank blocks can be passed over. Neighbouring
    // filled blocks share one span with an exclusive end: blocks 0, 1 and 3 filled give the spans
    // 0 to 2 and 3 to 4.
    for (int y = 0; y < mask.height; ++y) {
        const std::uint8_t* row = mask.masks.data() + stride * static_cast<std::size_t>(y);
        auto block_has_pixels = [row](int b) {
            const std::uint8_t* block = row + b * Glyph::kMaskBlock;
            return std::any_of(block, block + Glyph::kMaskBlock,
                               [](std::uint8_t byte) { return byte != 0; });
        };
        for (int b = 0; b < mask.blocks; ++b) {
            if (!block_has_pixels(b))
                continue;
            const int first = b;
            while (b + 1 < mask.blocks && block_has_pixels(b + 1))
                ++b;
            mask.spans.push_back({static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(first),
                                  static_cast<std::uint16_t>(b + 1)});
        }
    }
    return mask;
}

} // namespace

// The handles belong to `library` from the start, so an early return releases what was opened.
// `error` is written without a check and must not be null.
std::unique_ptr<FontFace> FontFace::open(const std::string& path, std::string* error) {
    auto library = std::make_unique<FontFace::Library>();
    if (FT_Init_FreeType(&library->library) != 0) {
        *error = "FreeType could not be started";
        return nullptr;
    }
    if (FT_New_Face(library->library, path.c_str(), 0, &library->face) != 0) {
        *error = path + ": cannot read the font file";
        return nullptr;
    }
    // units_per_EM is the divisor in scaled(), so zero has to be refused here.
    if (!FT_IS_SCALABLE(library->face) || library->face->units_per_EM == 0) {
        *error = path + ": not a scalable font";
        return nullptr;
    }
    return std::make_unique<FontFace>(std::move(library));
}

FontFace::FontFace(std::unique_ptr<Library> library) : m_library(std::move(library)) {}

// Defined here because Library is complete only in this file, and unique_ptr needs the complete
// type to delete it.
FontFace::~FontFace() = default;

FontFace::Metrics FontFace::metrics(int pixel_height) const {
    auto cached = m_library->metrics.find(pixel_height);
    if (cached != m_library->metrics.end())
        return cached->second;
    FT_Face face = m_library->face;
    m_library->use_height(pixel_height);
    long ascent = face->ascender;
    // FreeType gives the descender as negative below the baseline, while Metrics counts it
    // downwards as positive.
    long descent = -face->descender;
    // The Windows ascent and descent of the OS/2 table are preferred when present. FreeType marks
    // a missing table with version 0xFFFF, and a table with both values zero is passed over too.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    Metrics metrics;
    metrics.ascent = scaled(ascent, pixel_height, face->units_per_EM);
    metrics.descent = scaled(descent, pixel_height, face->units_per_EM);
    metrics.height = metrics.ascent + metrics.descent;
    FT_Pos width = 0;
    for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) == 0)
            width += face->glyph->advance.x;
    }
    // Advances come in 64ths of a pixel. The sum is rounded once, not letter by letter, so
    // rounding errors do not add up: 100 gives (100 + 32) / 64 = 2.
    metrics.letters_width = static_cast<int>((width + 32) / 64);
    m_library->metrics.emplace(pixel_height, metrics);
    return metrics;
}

// Tries the table for the first 256 characters, then the map through find_glyph(). The reference
// stays good for the life of the FontFace.
const FontFace::Glyph& FontFace::glyph(char16_t character, int pixel_height) const {
    Library& library = *m_library;
    const bool latin = character < library.latin.size();
    if (latin && pixel_height == library.latin_height && library.latin[character])
        return *library.latin[character];
    const Glyph& found = find_glyph(character, pixel_height);
    if (latin) {
        // The table serves one height at a time, so it is emptied before the first glyph of
        // another height goes in; a stale entry would be returned at the wrong size.
        if (library.latin_height != pixel_height) {
            library.latin.fill(nullptr);
            library.latin_height = pixel_height;
        }
        library.latin[character] = &found;
    }
    return found;
}

const FontFace::Glyph& FontFace::find_glyph(char16_t character, int pixel_height) const {
    // The character fills the low 16 bits and the height lies above them, so no two pairs collide:
    // height 16 and 'A' give 0x100041.
    auto key = std::uint64_t{static_cast<std::uint32_t>(pixel_height)} << 16 | character;
    auto cached = m_library->glyphs.find(key);
    if (cached != m_library->glyphs.end())
        return cached->second;
    Glyph glyph;
    FT_Face face = m_library->face;
    m_library->use_height(pixel_height);
    // A character that fails to load leaves the glyph as constructed; it is kept as well, so the
    // load is not tried again.
    if (FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.advance = static_cast<int>((face->glyph->advance.x + 32) / 64);
        glyph.left = face->glyph->bitmap_left;
        glyph.top = face->glyph->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        for (int y = 0; y < glyph.height; ++y) {
            const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
            // In a one-bit bitmap the leftmost pixel is the highest bit: x = 10 is bit 5 of byte
            // 1. Any other mode is read as a byte per pixel and cut at half intensity.
            auto on = [&](int x) {
                return bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8)) & 1
                                                               : row[x] >= 128;
            };
            for (int x = 0; x < glyph.width; ++x) {
                if (!on(x))
                    continue;
                // Extends the run to its last lit pixel: pixels 3 to 5 give start 3 and length 5 +
                // 1 - 3 = 3.
                int start = x;
                while (x + 1 < glyph.width && on(x + 1))
                    ++x;
                glyph.runs.push_back({y, start, x + 1 - start});
            }
        }
    }
    // Must follow the loop above, as the masks are built from the finished runs.
    add_masks(glyph);
    return m_library->glyphs.emplace(key, std::move(glyph)).first->second;
}

// Adds up the same advances as compose(), one per UTF-16 unit and without kerning, so it agrees
// with the mask's advance.
int FontFace::text_width(std::u16string_view text, int pixel_height) const {
    int width = 0;
    for (char16_t c : text)
        width += glyph(c, pixel_height).advance;
    return width;
}

namespace {

// The text kept at that size, its mask composed the second time it is asked for; null the
// first time, when it is noted.
FontFace::Library::KeptText* kept_text(const FontFace& face, FontFace::Library& library,
                                       std::u16string_view text, int pixel_height) {
    for (FontFace::Library::KeptText& kept : library.texts) {
        if (kept.pixel_height != pixel_height || kept.text != text)
            continue;
        if (!kept.composed) {
            kept.mask = compose(face, text, pixel_height);
            kept.composed = true;
        }
        return &kept;
    }
    // Composing waits for a second request, so a text drawn once costs no more than a note of its
    // key.
    FontFace::Library::KeptText first_seen{pixel_height, std::u16string(text)};
    if (library.texts.size() < FontFace::Library::kKeptTexts) {
        library.texts.reserve(FontFace::Library::kKeptTexts); // what is handed out stays put
        library.texts.push_back(std::move(first_seen));
    } else {
        // Overwrites the oldest text with its mask and picture, so a pointer handed out for it
        // earlier must no longer be in use.
        library.texts[library.next_replaced] = std::move(first_seen);
        library.next_replaced = (library.next_replaced + 1) % FontFace::Library::kKeptTexts;
    }
    return nullptr;
}

// The box's pixels: the background, and the colour where the mask is.
StretchedPicture text_picture(const FontFace::TextMask& mask, Size box, int ascent, Color color,
                              Color background) {
    // The mask must lie wholly inside the box, as rows and columns are written without a check;
    // text_on_background() makes sure of that.
    StretchedPicture picture{{0, 0, box.width, box.height},
                             Bitmap(box.width, box.height, background)};
    const std::size_t stride = static_cast<std::size_t>(mask.blocks) * FontFace::Glyph::kMaskBlock;
    for (int y = 0; y < mask.height; ++y) {
        const std::uint8_t* bytes = mask.masks.data() + stride * static_cast<std::size_t>(y);
        // The box's row `ascent` is the baseline: with an ascent of 15 and a mask top of 12, the
        // mask starts at row 3.
        Color* row = picture.pixels.row(ascent - mask.top + y) + mask.left;
        for (int x = 0; x < mask.width; ++x) {
            // The three bytes of a pixel are set together, so looking at the first is enough.
            if (bytes[x * 3])
                row[x] = color;
        }
    }
    return picture;
}

} // namespace

// Null means either that the text was just noted or that its mask is too large; asking again helps
// only in the first case.
const FontFace::TextMask* FontFace::text_mask(std::u16string_view text, int pixel_height) const {
    Library::KeptText* kept = kept_text(*this, *m_library, text, pixel_height);
    return kept && kept->mask ? &*kept->mask : nullptr;
}

const StretchedPicture* FontFace::text_on_background(std::u16string_view text, int pixel_height,
                                                     Color color, Color background) const {
    Library::KeptText* kept = kept_text(*this, *m_library, text, pixel_height);
    if (!kept || !kept->mask)
        return nullptr;
    // One picture is kept per text, so alternating between two colours draws it anew each time.
    if (kept->on_background && kept->on_background->color == color &&
        kept->on_background->background == background)
        return &kept->on_background->picture;
    const TextMask& mask = *kept->mask;
    const Metrics size = metrics(pixel_height);
    const Rect box{0, 0, mask.advance, size.height};
    // Glyphs can reach outside the advance box, for example with a negative left. Such a text gets
    // no picture, as its edges would be cut off.
    const Rect glyphs{mask.left, size.ascent - mask.top, mask.width, mask.height};
    const long long pixels = static_cast<long long>(box.width) * box.height;
    if (box.is_empty() || pixels > Library::kLargestPicture ||
        (!glyphs.is_empty() && glyphs.intersected(box) != glyphs))
        return nullptr;
    // Replaces the picture in its other colours, so a pointer returned for those must not be used
    // after this.
    kept->on_background = Library::KeptText::OnBackground{
        color, background, text_picture(mask, box.size(), size.ascent, color, background)};
    return &kept->on_background->picture;
}

// Adding 36, half of 72, rounds to the nearest pixel: at 96 dots per inch, 8 points give (768 +
// 36) / 72 = 11.
int pixels_for_points(int points) {
    return (points * FontFace::kDotsPerInch + 36) / 72;
}

} // namespace device
