// The last error of the program's thread, as GetLastError would give it.
#pragma once

#include <windef.h>

namespace platform {

DWORD last_error();
void set_last_error(DWORD error);

} // namespace platform
