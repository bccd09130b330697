// Waits on the desktop's clock.
#include "Win32Context.h"
#include "backend/Kernel.h"

#include "native/Kernel.h"

namespace platform::backend {

// Windows checks the handle itself.
bool is_waitable(HANDLE) {
    return true;
}

DWORD wait_for_single_object(HANDLE object, DWORD milliseconds) {
    return win32native::wait_for_single_object(object, milliseconds);
}

void sleep(DWORD milliseconds) {
    win32native::sleep(milliseconds);
}

} // namespace platform::backend
