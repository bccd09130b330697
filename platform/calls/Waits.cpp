/*
 * Carries out WaitForSingleObject and Sleep through the back end and traces them. A wait looks its
 * handle up once and uses that one result for the trace, the check and the wait itself. Sleep has
 * no failure path and passes its time straight on.
 */
#include "Face.h"
#include "backend/Kernel.h"

#include <winbase.h>

using namespace platform;

namespace {

// Results without a case here, such as WAIT_ABANDONED, are shown as a hex number.
Value wait_result_value(DWORD result) {
    switch (result) {
    case WAIT_OBJECT_0:
        return Value::symbol("WAIT_OBJECT_0", WAIT_OBJECT_0);
    case WAIT_TIMEOUT:
        return Value::symbol("WAIT_TIMEOUT", WAIT_TIMEOUT);
    case WAIT_FAILED:
        return Value::symbol("WAIT_FAILED", WAIT_FAILED);
    default:
        return hex_value(result);
    }
}

} // namespace

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    // Looked up before the TracedCall is built, because the recorded arguments need the handle's
    // value and kind.
    const backend::WaitTarget target = backend::wait_target(hHandle);
    TracedCall call{
        "WaitForSingleObject",
        {{"hHandle", Value::handle(target.value, target.kind)},
         {"dwMilliseconds", dwMilliseconds == INFINITE ? Value::symbol("INFINITE", INFINITE)
                                                       : number_value(dwMilliseconds)}}};
    // Must come before the requested fault: a handle that cannot be waited for gives
    // ERROR_INVALID_HANDLE even when the scenario also asks for ERROR_ACCESS_DENIED.
    if (!target.waitable)
        return call.fails<DWORD>(WAIT_FAILED, wait_result_value(WAIT_FAILED), ERROR_INVALID_HANDLE);
    // A valid handle whose wait fails all the same, as a scenario asks.
    if (call_fails("WaitForSingleObject", dwMilliseconds))
        return call.fails<DWORD>(WAIT_FAILED, wait_result_value(WAIT_FAILED), ERROR_ACCESS_DENIED);
    DWORD result = backend::wait_for_single_object(target, dwMilliseconds);
    if (result == WAIT_FAILED)
        return failed<DWORD>(call, WAIT_FAILED, wait_result_value(WAIT_FAILED));
    return call.returns(result, wait_result_value(result));
}

void Sleep(DWORD dwMilliseconds) {
    TracedCall call{"Sleep", {{"dwMilliseconds", number_value(dwMilliseconds)}}};
    backend::sleep(dwMilliseconds);
    call.returns_nothing();
}
