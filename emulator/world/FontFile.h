// The font the screen's text is drawn with: a file the user names, or the Debian font that
// stands in for the dialog's "MS Sans Serif", looked for at run time where its packages
// install it.
#pragma once

#include "device/Font.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace emulator {

// Where the stand-in font is on this machine, or nothing.
std::optional<std::string> default_font_file();

// The named file, or the stand-in when no file is named; null, with the reason in `error`.
std::unique_ptr<device::FontFace> open_font(const std::optional<std::string>& path,
                                            std::string* error);

// The fonts of many runs, each file opened once, by its path (the stand-in's under none).
class FontShelf {
public:
    // As open_font; the face stays on the shelf.
    const device::FontFace* open(const std::optional<std::string>& path, std::string* error);

private:
    std::map<std::optional<std::string>, std::unique_ptr<device::FontFace>> m_faces;
};

} // namespace emulator
