// Events, with the data word of the target's events kept beside each one (see native/Kernel.h).
#include "Win32Context.h"
#include "backend/Kernel.h"

#include "native/Kernel.h"

namespace platform::backend {

// When the name already belongs to an event, Windows still returns a handle and only the last
// error tells the two cases apart. So already_existed is true just when the handle is non-null and
// the error is ERROR_ALREADY_EXISTS.
HANDLE create_event(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state,
                    LPCWSTR name, bool* already_existed) {
    win32native::SecurityAttributes given{};
    if (attributes)
        given = {attributes->nLength, attributes->lpSecurityDescriptor, attributes->bInheritHandle};
    // Absent attributes go on as null, not as the zeroed structure, so that Windows applies its
    // own defaults.
    HANDLE handle = win32native::create_event(attributes ? &given : nullptr, manual_reset != FALSE,
                                              initial_state != FALSE, name);
    remember_handle(handle, trace::HandleKind::Event);
    *already_existed = handle && last_error() == ERROR_ALREADY_EXISTS;
    return handle;
}

// Windows checks the handle itself.
bool is_event(HANDLE) {
    return true;
}

// One entry for both directions: true signals the event, false resets it.
bool set_event(HANDLE event, bool set) {
    return set ? win32native::set_event(event) : win32native::reset_event(event);
}

bool set_event_data(HANDLE event, DWORD data) {
    return win32native::set_event_data(event, data);
}

bool get_event_data(HANDLE event, DWORD* data) {
    return win32native::get_event_data(event, data);
}

} // namespace platform::backend
