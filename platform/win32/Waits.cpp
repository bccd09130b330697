// Waits on the desktop's clock.
#include "Win32Context.h"
#include "backend/Kernel.h"

#include "native/Kernel.h"

namespace platform::backend {

// Windows checks the handle itself.
WaitTarget wait_target(HANDLE handle) {
    return {value_of(handle), handle_kind(handle), true, handle};
}

DWORD wait_for_single_object(const WaitTarget& target, DWORD milliseconds) {
    return win32native::wait_for_single_object(target.object, milliseconds);
}

void sleep(DWORD milliseconds) {
    win32native::sleep(milliseconds);
}

} // namespace platform::backend
