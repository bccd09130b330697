#include "Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>

namespace device {

struct FontFace::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::map<int, Metrics> metrics;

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
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_height));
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

int pixels_for_points(int points) {
    return (points * FontFace::kDotsPerInch + 36) / 72;
}

} // namespace device
