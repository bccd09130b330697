// The build without libX11's exit handler: a display that goes away ends the process
// through Xlib, as it always has.
#include "DisplayWatch.h"

namespace emulator {

bool watch_display(const SdlLibrary&, SDL_Window*, std::string*) {
    return true;
}

std::optional<std::string> display_lost() {
    return std::nullopt;
}

} // namespace emulator
