// SDL2's functions the window calls, loaded when a window opens: a run without one maps
// neither SDL2 nor the desktop's libraries it brings with it.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

namespace emulator {

// The table's functions, each listed once by its SDL name without the `SDL_` prefix. The list
// takes a macro F and applies it to every name, so a function added here gets its member below
// with no second edit. A name must be one that SDL.h or SDL_syswm.h declares, or the member's type
// cannot be formed. Nothing stands between the entries, so F has to bring its own semicolon or
// comma.
#define TRELVANE_SDL_FUNCTIONS(F)                                                                  \
    F(CreateRenderer)                                                                              \
    F(CreateTexture)                                                                               \
    F(CreateWindow)                                                                                \
    F(DestroyRenderer)                                                                             \
    F(DestroyTexture)                                                                              \
    F(DestroyWindow)                                                                               \
    F(GetCurrentVideoDriver)                                                                       \
    F(GetDesktopDisplayMode)                                                                       \
    F(GetError)                                                                                    \
    F(GetWindowWMInfo)                                                                             \
    F(Init)                                                                                        \
    F(LogSetOutputFunction)                                                                        \
    F(PollEvent)                                                                                   \
    F(PushEvent)                                                                                   \
    F(Quit)                                                                                        \
    F(RegisterEvents)                                                                              \
    F(RenderClear)                                                                                 \
    F(RenderCopy)                                                                                  \
    F(RenderPresent)                                                                               \
    F(SetHint)                                                                                     \
    F(SetWindowTitle)                                                                              \
    F(UpdateTexture)                                                                               \
    F(WaitEventTimeout)

// SDL_Init is `Init` here, and so on.
struct SdlLibrary {
// The type comes from SDL's own declaration, so a pointer cannot drift from the header's
// signature: F(Init) becomes `decltype(&SDL_Init) Init = nullptr;`. Inside decltype the function
// is named but not used, so this line does not make the program need SDL2 at link time.
#define TRELVANE_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    // The members start out null and stand in the list's order. A call through one is valid only
    // once it has been pointed at its function.
    TRELVANE_SDL_FUNCTIONS(TRELVANE_SDL_MEMBER)
#undef TRELVANE_SDL_MEMBER
};

// Loads SDL2 once; null, with what is missing and the package to install, where it cannot.
const SdlLibrary* load_sdl_library(std::string* error);

} // namespace emulator
