/*
 * Carries out waits and sleeps through the device. WaitForSingleObject resolves the handle to a
 * kernel object, rejects what cannot be waited on, and turns the outcome of the device's wait into
 * the Win32 result.
 */
#include "DeviceValues.h"

#include <winbase.h>

using namespace platform;

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    device::Device& device = current_device();
    // Only the system's thread closes its handles, and it is the one waiting.
    device::KernelObject* object = device.handles().get(to_device_handle(hHandle));
    TracedCall call(
        "WaitForSingleObject",
        {{"hHandle", handle_value(hHandle, object)},
         {"dwMilliseconds", dwMilliseconds == INFINITE ? Value::symbol("INFINITE", INFINITE)
                                                       : number_value(dwMilliseconds)}});
    // This check precedes the fault below, so a forced ERROR_ACCESS_DENIED is seen only with a
    // handle that could be waited on.
    if (!object || !object->is_waitable())
        return call.fails<DWORD>(WAIT_FAILED, Value::symbol("WAIT_FAILED", WAIT_FAILED),
                                 ERROR_INVALID_HANDLE);
    // A valid handle whose wait fails all the same, as a scenario asks.
    if (device.faults().call_fails("WaitForSingleObject", dwMilliseconds))
        return call.fails<DWORD>(WAIT_FAILED, Value::symbol("WAIT_FAILED", WAIT_FAILED),
                                 ERROR_ACCESS_DENIED);
    // INFINITE is 0xFFFFFFFF, which as a plain number would be a finite wait of about 49.7 days,
    // so it is mapped to the device's own value.
    device::TimeMs timeout = dwMilliseconds == INFINITE ? device::kForever : dwMilliseconds;
    if (device.wait(*object, timeout) == device::WaitOutcome::Signalled)
        return call.returns<DWORD>(WAIT_OBJECT_0, Value::symbol("WAIT_OBJECT_0", WAIT_OBJECT_0));
    return call.returns<DWORD>(WAIT_TIMEOUT, Value::symbol("WAIT_TIMEOUT", WAIT_TIMEOUT));
}

void Sleep(DWORD dwMilliseconds) {
    TracedCall call("Sleep", {{"dwMilliseconds", number_value(dwMilliseconds)}});
    current_device().sleep(dwMilliseconds);
    call.returns_nothing();
}
