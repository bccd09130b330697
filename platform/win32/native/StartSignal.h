// How the program tells whoever started it that it has started: when TRELVANE_START_SIGNAL
// names a shared mapping, the program writes its start (a tick count) into it and sets the
// event "<name>.set". The world on Wine times its story from that moment, as the program
// times its trace.
#pragma once

#include <cstdint>

namespace win32native {

void announce_start(std::uint64_t start_tick);

} // namespace win32native
