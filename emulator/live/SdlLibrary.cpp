/*
 * Loads SDL2 at run time and fills a table of its functions, all or none: one name that does not
 * resolve fails the whole load.
 */
#include "SdlLibrary.h"

#include "SharedLibrary.h"

#include <optional>

namespace emulator {

namespace {

std::optional<SdlLibrary> resolve_all(std::string* error) {
    SharedLibrary library(TRELVANE_SDL2_SONAME, "libsdl2-2.0-0", "SDL2 " TRELVANE_SDL2_VERSION);
    if (!library.open(error))
        return std::nullopt;
    SdlLibrary sdl;
#define TRELVANE_SDL_RESOLVE(name)                                                                 \
    if (!library.resolve("SDL_" #name, sdl.name, error))                                           \
        return std::nullopt;
    TRELVANE_SDL_FUNCTIONS(TRELVANE_SDL_RESOLVE)
#undef TRELVANE_SDL_RESOLVE
    return sdl;
}

} // namespace

const SdlLibrary* load_sdl_library(std::string* error) {
    static std::string failure;
    // Resolved once per process; a failure is kept too, and later calls report the same reason
    // without trying again.
    static const std::optional<SdlLibrary> loaded = resolve_all(&failure);
    if (!loaded)
        *error = failure;
    return loaded ? &*loaded : nullptr;
}

} // namespace emulator
