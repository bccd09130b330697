#include "TracedCall.h"

#include <winbase.h>

using namespace platform;

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    TracedCall call("WaitForSingleObject",
                    {show_handle(hHandle),
                     dwMilliseconds == INFINITE ? "INFINITE" : show_dword(dwMilliseconds)});
    device::Device& device = current_device();
    std::shared_ptr<device::KernelObject> object =
        device.handles().share(to_device_handle(hHandle));
    if (!object || !object->is_waitable()) {
        set_last_error(ERROR_INVALID_HANDLE);
        return call.returns<DWORD>(WAIT_FAILED, with_error("WAIT_FAILED"));
    }
    device::TimeMs timeout = dwMilliseconds == INFINITE ? device::kForever : dwMilliseconds;
    if (device.wait(*object, timeout) == device::WaitOutcome::Signalled)
        return call.returns<DWORD>(WAIT_OBJECT_0, "WAIT_OBJECT_0");
    return call.returns<DWORD>(WAIT_TIMEOUT, "WAIT_TIMEOUT");
}

void Sleep(DWORD dwMilliseconds) {
    TracedCall call("Sleep", {show_dword(dwMilliseconds)});
    current_device().sleep(dwMilliseconds);
    call.finish("");
}
