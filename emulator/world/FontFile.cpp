/*
 * Finds and opens the font for the screen's text, and keeps opened faces for later runs. A path
 * from the caller is used as given; without one the known places are tried in order and the first
 * regular file wins. Failures come back as null with the reason in `error`.
 */
#include "FontFile.h"

#include "InputFile.h"

#include <array>
#include <filesystem>

namespace emulator {

namespace {

// fonts-liberation2, then the older fonts-liberation.
constexpr std::array<const char*, 2> kStandInPlaces = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"};

} // namespace

std::optional<std::string> default_font_file() {
    // With an error code is_regular_file does not throw, so a place that cannot be examined counts
    // as one without the font.
    std::error_code ignored;
    for (const char* place : kStandInPlaces) {
        if (std::filesystem::is_regular_file(place, ignored))
            return std::string(place);
    }
    return std::nullopt;
}

std::unique_ptr<device::FontFace> open_font(const std::optional<std::string>& path,
                                            std::string* error) {
    std::optional<std::string> file = path ? path : default_font_file();
    if (!file) {
        *error = std::string("the default font is missing: ") + kStandInPlaces[0] +
                 " (install the Debian package fonts-liberation2, or name a font with --font)";
        return nullptr;
    }
    // A FIFO or a device would block the reading, or never end it.
    if (auto refused = not_a_regular_file(*file, "font file")) {
        *error = *refused;
        return nullptr;
    }
    return device::FontFace::open(*file, error);
}

const device::FontFace* FontShelf::open(const std::optional<std::string>& path,
                                        std::string* error) {
    // A hit leaves `error` untouched. A failed opening is not kept, so the next call with that
    // path tries again. The shelf owns each face, and the pointer returned is good only while the
    // shelf lives.
    auto found = m_faces.find(path);
    if (found != m_faces.end())
        return found->second.get();
    std::unique_ptr<device::FontFace> face = open_font(path, error);
    if (!face)
        return nullptr;
    return m_faces.emplace(path, std::move(face)).first->second.get();
}

} // namespace emulator
