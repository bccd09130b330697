// The window's connection to its display. Where the display goes away (its X server ends,
// the connection breaks) Xlib would end the process at once; watched, the loss is only
// noted, so that the run can end as the emulator ends a run. Nothing may be drawn or read
// through the connection once it is lost.
#pragma once

#include <optional>
#include <string>

struct SDL_Window;

namespace emulator {

struct SdlLibrary;

// Watches the window's display where SDL shows the window through X11; false, with the
// reason, where the watch cannot be set.
bool watch_display(const SdlLibrary& sdl, SDL_Window* window, std::string* error);
// What went away, once the display has.
std::optional<std::string> display_lost();

} // namespace emulator
