/*
 * Answers the calls on named events and on the data word an event carries. Each call is recorded,
 * and the event itself lives in the back end. The launcher uses the data word to say what a signal
 * means: the sender stores it with SetEventData before it signals, and the receiver reads it after
 * its wait.
 */
#include "Face.h"
#include "backend/Kernel.h"

#include <winbase.h>

using namespace platform;

namespace {

// Null marks a function code that is not supported; EventModify uses it both to choose how the
// code is traced and to refuse the call.
const char* event_function_name(DWORD func) {
    switch (func) {
    case EVENT_RESET:
        return "EVENT_RESET";
    case EVENT_SET:
        return "EVENT_SET";
    default:
        return nullptr;
    }
}

} // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                    LPCWSTR lpName) {
    TracedCall call{"CreateEventW",
                    {{"lpEventAttributes", pointer_value(lpEventAttributes)},
                     {"bManualReset", bool_value(bManualReset)},
                     {"bInitialState", bool_value(bInitialState)},
                     {"lpName", string_value(lpName)}}};
    // An injected fault applies to named events only and is answered before the back end creates
    // anything.
    if (lpName && event_fails(lpName))
        return call.fails<HANDLE>(nullptr, handle_value(nullptr), ERROR_NOT_ENOUGH_MEMORY);
    bool already_existed = false;
    HANDLE handle = backend::create_event(lpEventAttributes, bManualReset, bInitialState, lpName,
                                          &already_existed);
    if (!handle)
        return failed<HANDLE>(call, nullptr, handle_value(nullptr));
    // Opening an existing event still succeeds with a valid handle; the last error is the caller's
    // only way to tell it from a new one, which is why the other path sets ERROR_SUCCESS.
    if (already_existed) {
        set_last_error(ERROR_ALREADY_EXISTS);
        return call.returns_with_error(handle, handle_value(handle));
    }
    set_last_error(ERROR_SUCCESS);
    return call.returns(handle, handle_value(handle));
}

BOOL EventModify(HANDLE hEvent, DWORD func) {
    const char* function = event_function_name(func);
    TracedCall call{"EventModify",
                    {{"hEvent", handle_value(hEvent)},
                     {"func", function ? Value::symbol(function, func) : number_value(func)}}};
    // The handle is judged before the function code, so a call with both wrong reports
    // ERROR_INVALID_HANDLE.
    if (!backend::is_event(hEvent))
        return fail(call, ERROR_INVALID_HANDLE);
    if (!function)
        return fail(call, ERROR_INVALID_PARAMETER);
    // Only set and reset get this far, so the comparison gives true for EVENT_SET and false for
    // EVENT_RESET.
    if (!backend::set_event(hEvent, func == EVENT_SET))
        return failed(call);
    return call.returns(TRUE, bool_value(TRUE));
}

BOOL SetEventData(HANDLE hEvent, DWORD dwData) {
    TracedCall call{"SetEventData",
                    {{"hEvent", handle_value(hEvent)}, {"dwData", hex_value(dwData)}}};
    if (!backend::set_event_data(hEvent, dwData))
        return failed(call);
    return call.returns(TRUE, bool_value(TRUE));
}

DWORD GetEventData(HANDLE hEvent) {
    TracedCall call{"GetEventData", {{"hEvent", handle_value(hEvent)}}};
    DWORD data = 0;
    // A failure returns 0, which is also possible as data; the last error tells them apart.
    if (!backend::get_event_data(hEvent, &data))
        return failed<DWORD>(call, 0, hex_value(0));
    return call.returns<DWORD>(data, hex_value(data));
}
