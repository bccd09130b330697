// How the program tells whoever started it that it has started: when TRELVANE_START_SIGNAL
// names a shared mapping, the program writes its start (a tick count) into it and sets the
// event "<name>.set". The world on Wine times its story from that moment, as the program
// times its trace.
#pragma once

#include <cstdint>

namespace win32native {

// Wine loads its display driver and joins the desktop at a program's first call to either,
// which takes up to seconds on a busy machine; done before the program's clock starts, as
// the device's display is there from its boot.
void prepare_the_display();

void announce_start(std::uint64_t start_tick);

} // namespace win32native
