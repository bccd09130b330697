/*
 * Opens the font on first use and shares it for the rest of the process.
 */
#include "StandInFont.h"

#include "FontFile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace testing_support {

const device::FontFace& stand_in_font() {
    static const std::unique_ptr<device::FontFace> face = [] {
        std::string error;
        auto opened = emulator::open_font(std::nullopt, &error);
        if (!opened) {
            std::fprintf(stderr, "tests: %s\n", error.c_str());
            // Callers get a reference, so without a font there is nothing to return.
            std::abort();
        }
        return opened;
    }();
    return *face;
}

} // namespace testing_support
