#include "Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>

namespace device {

struct FontFace::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::map<int, Metrics> metrics;
    // By pixel height and character in one number: text looks a glyph up for every character.
    std::map<std::uint64_t, Glyph> glyphs;
    int current_height = 0;

    void use_height(int pixel_height) {
        if (current_height != pixel_height) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_height));
            current_height = pixel_height;
        }
    }

    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace {

std::unique_ptr<FontFace> load_stand_in(std::string* error) {
    auto library = std::make_unique<FontFace::Library>();
    if (FT_Init_FreeType(&library->library) != 0) {
        *error = "FreeType could not be started";
        return nullptr;
    }
    if (FT_New_Face(library->library, FontFace::file_name(), 0, &library->face) != 0) {
        *error = std::string("cannot read the font file ") + FontFace::file_name();
        return nullptr;
    }
    return std::make_unique<FontFace>(std::move(library));
}

} // namespace

const char* FontFace::file_name() {
    return TRELVANE_FONT_FILE;
}

const FontFace* FontFace::stand_in(std::string* error) {
    static std::string load_error;
    static const std::unique_ptr<FontFace> face = load_stand_in(&load_error);
    if (!face && error)
        *error = load_error;
    return face.get();
}

FontFace::FontFace(std::unique_ptr<Library> library) : m_library(std::move(library)) {}

FontFace::~FontFace() = default;

FontFace::Metrics FontFace::metrics(int pixel_height) const {
    auto cached = m_library->metrics.find(pixel_height);
    if (cached != m_library->metrics.end())
        return cached->second;
    FT_Face face = m_library->face;
    m_library->use_height(pixel_height);
    Metrics metrics;
    metrics.ascent = static_cast<int>((face->size->metrics.ascender + 63) / 64);
    metrics.descent = static_cast<int>((-face->size->metrics.descender + 63) / 64);
    metrics.height = metrics.ascent + metrics.descent;
    FT_Pos width = 0;
    for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) == 0)
            width += face->glyph->advance.x;
    }
    metrics.letters_width = static_cast<int>((width + 32) / 64);
    m_library->metrics.emplace(pixel_height, metrics);
    return metrics;
}

const FontFace::Glyph& FontFace::glyph(char16_t character, int pixel_height) const {
    auto key = std::uint64_t{static_cast<std::uint32_t>(pixel_height)} << 16 | character;
    auto cached = m_library->glyphs.find(key);
    if (cached != m_library->glyphs.end())
        return cached->second;
    Glyph glyph;
    FT_Face face = m_library->face;
    m_library->use_height(pixel_height);
    if (FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.advance = static_cast<int>((face->glyph->advance.x + 32) / 64);
        glyph.left = face->glyph->bitmap_left;
        glyph.top = face->glyph->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        for (int y = 0; y < glyph.height; ++y) {
            const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
            auto on = [&](int x) {
                return bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8)) & 1
                                                               : row[x] >= 128;
            };
            for (int x = 0; x < glyph.width; ++x) {
                if (!on(x))
                    continue;
                int start = x;
                while (x + 1 < glyph.width && on(x + 1))
                    ++x;
                glyph.runs.push_back({y, start, x + 1 - start});
            }
        }
    }
    return m_library->glyphs.emplace(key, std::move(glyph)).first->second;
}

int FontFace::text_width(std::u16string_view text, int pixel_height) const {
    int width = 0;
    for (char16_t c : text)
        width += glyph(c, pixel_height).advance;
    return width;
}

int pixels_for_points(int points) {
    return (points * FontFace::kDotsPerInch + 36) / 72;
}

} // namespace device
