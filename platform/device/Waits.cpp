// Waits on the device's clock.
#include "DeviceValues.h"
#include "backend/Kernel.h"

namespace platform::backend {

WaitTarget wait_target(HANDLE handle) {
    device::Handle value = to_device_handle(handle);
    device::KernelObject* object = current_device().handles().get(value);
    return {value, shown_kind(value, object), object && object->is_waitable(), object};
}

// Only the system's thread closes its handles, and it is the one waiting: the object found
// when the call began is still there.
DWORD wait_for_single_object(const WaitTarget& target, DWORD milliseconds) {
    device::TimeMs timeout = milliseconds == INFINITE ? device::kForever : milliseconds;
    if (current_device().wait(*static_cast<device::KernelObject*>(target.object), timeout) ==
        device::WaitOutcome::Signalled)
        return WAIT_OBJECT_0;
    return WAIT_TIMEOUT;
}

void sleep(DWORD milliseconds) {
    current_device().sleep(milliseconds);
}

} // namespace platform::backend
