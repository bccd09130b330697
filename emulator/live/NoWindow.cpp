// The build without SDL2: everything but the window.
#include "LiveWindow.h"

namespace emulator {

std::unique_ptr<LiveWindow> open_live_window(Session&, LiveWindow::Settings, std::string* error) {
    *error = "this trelvane-emu was built without SDL2, so it has no --window; install "
             "libsdl2-dev and build it again";
    return nullptr;
}

} // namespace emulator
