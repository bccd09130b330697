// Waits on the device's clock.
#include "DeviceValues.h"
#include "backend/Kernel.h"

namespace platform::backend {

bool is_waitable(HANDLE handle) {
    device::KernelObject* object = current_device().handles().get(to_device_handle(handle));
    return object && object->is_waitable();
}

DWORD wait_for_single_object(HANDLE handle, DWORD milliseconds) {
    device::Device& device = current_device();
    // Only the system's thread closes its handles, and it is the one waiting.
    device::KernelObject* object = device.handles().get(to_device_handle(handle));
    device::TimeMs timeout = milliseconds == INFINITE ? device::kForever : milliseconds;
    if (device.wait(*object, timeout) == device::WaitOutcome::Signalled)
        return WAIT_OBJECT_0;
    return WAIT_TIMEOUT;
}

void sleep(DWORD milliseconds) {
    current_device().sleep(milliseconds);
}

} // namespace platform::backend
