#include "DisplayWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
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

void watch_display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    watched.display = info.info.x11.display;
    watched.name = DisplayString(watched.display);
    watched.earlier = XSetIOErrorHandler(connection_lost);
    XSetIOErrorExitHandler(watched.display, stay, nullptr);
}

std::optional<std::string> display_lost() {
    if (!watched.lost)
        return std::nullopt;
    return "the window's display " + watched.name +
           " went away (the connection to its X server was lost)";
}

} // namespace emulator
