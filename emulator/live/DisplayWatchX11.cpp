#include "DisplayWatch.h"

#include "SdlLibrary.h"
#include "SharedLibrary.h"

#include <X11/Xlib.h>

namespace emulator {

namespace {

// Xlib's handlers are the process's, so what they hear is too.
struct Watched {
    Display* display = nullptr;
    std::string name;
    bool lost = false;
    XIOErrorHandler earlier = nullptr;
};
Watched watched;

// Xlib's own handler would print its words and end the process; the run reports the loss.
int connection_lost(Display* display) {
    if (display != watched.display)
        return watched.earlier ? watched.earlier(display) : 0;
    watched.lost = true;
    return 0;
}

// Returning leaves the process running with the connection marked dead, where Xlib's
// default would exit.
void stay(Display*, void*) {}

} // namespace

// libX11 is the one SDL draws through, loaded already: opened by its soname, its handlers
// are the ones SDL's connection hears.
bool watch_display(const SdlLibrary& sdl, SDL_Window* window, std::string* error) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    SharedLibrary x11(TRELVANE_X11_SONAME, "libx11-6", "libX11 1.7");
    decltype(&XSetIOErrorHandler) set_error_handler = nullptr;
    decltype(&XSetIOErrorExitHandler) set_exit_handler = nullptr;
    if (!x11.open(error) || !x11.resolve("XSetIOErrorHandler", set_error_handler, error) ||
        !x11.resolve("XSetIOErrorExitHandler", set_exit_handler, error))
        return false;
    watched.display = info.info.x11.display;
    watched.name = DisplayString(watched.display);
    watched.earlier = set_error_handler(connection_lost);
    set_exit_handler(watched.display, stay, nullptr);
    return true;
}

std::optional<std::string> display_lost() {
    if (!watched.lost)
        return std::nullopt;
    return "the window's display " + watched.name +
           " went away (the connection to its X server was lost)";
}

} // namespace emulator
