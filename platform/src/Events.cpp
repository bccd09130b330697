/*
 * Implements the event calls on top of the device's event objects and its handle table.
 * CreateEventW makes or finds an event and opens a handle to it; the other calls resolve that
 * handle through event_of before they change the event's state or its data word. A handle that
 * does not resolve ends in ERROR_INVALID_HANDLE.
 */
#include "DeviceValues.h"

#include <winbase.h>

using namespace platform;

namespace {

// Asks the table for an object of type Event, and callers treat null as a bad handle. The pointer
// is borrowed and is used only within the call that asked for it.
device::Event* event_of(HANDLE handle) {
    return current_device().handles().get_as<device::Event>(to_device_handle(handle),
                                                            device::ObjectType::Event);
}

// Serves both as the trace name and as the validity test: EventModify refuses a func for which
// this returns null.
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
    TracedCall call("CreateEventW", {{"lpEventAttributes", pointer_value(lpEventAttributes)},
                                     {"bManualReset", bool_value(bManualReset)},
                                     {"bInitialState", bool_value(bInitialState)},
                                     {"lpName", string_value(lpName)}});
    device::Device& device = current_device();
    std::u16string name = lpName ? std::u16string(lpName) : std::u16string();
    // Simulated failures are keyed by event name, so an unnamed event cannot be made to fail here.
    if (!name.empty() && device.faults().events_that_fail.count(name))
        return call.fails<HANDLE>(nullptr, handle_value(nullptr), ERROR_NOT_ENOUGH_MEMORY);
    device::EventOpenResult opened = device.create_event(
        name, bManualReset ? device::ResetMode::Manual : device::ResetMode::Automatic,
        bInitialState != FALSE);
    HANDLE handle = to_handle(device.handles().open(opened.event));
    // The last error is set on success too, since a valid handle alone does not tell the caller
    // whether the event is new. An old code left in place could be mistaken for
    // ERROR_ALREADY_EXISTS.
    set_last_error(opened.already_existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    if (opened.already_existed)
        return call.returns_with_error(handle, handle_value(handle));
    return call.returns(handle, handle_value(handle));
}

BOOL EventModify(HANDLE hEvent, DWORD func) {
    const char* function = event_function_name(func);
    TracedCall call("EventModify",
                    {{"hEvent", handle_value(hEvent)},
                     {"func", function ? Value::symbol(function, func) : number_value(func)}});
    device::Event* event = event_of(hEvent);
    // A bad handle takes precedence: if both handle and func are wrong, the error is
    // ERROR_INVALID_HANDLE.
    if (!event || !function)
        return fail(call, event ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    if (func == EVENT_RESET)
        event->reset();
    else
        event->set();
    return call.returns(TRUE, bool_value(TRUE));
}

BOOL SetEventData(HANDLE hEvent, DWORD dwData) {
    TracedCall call("SetEventData",
                    {{"hEvent", handle_value(hEvent)}, {"dwData", hex_value(dwData)}});
    device::Event* event = event_of(hEvent);
    if (!event)
        return fail(call, ERROR_INVALID_HANDLE);
    event->set_data(dwData);
    return call.returns(TRUE, bool_value(TRUE));
}

DWORD GetEventData(HANDLE hEvent) {
    TracedCall call("GetEventData", {{"hEvent", handle_value(hEvent)}});
    device::Event* event = event_of(hEvent);
    if (!event)
        return call.fails<DWORD>(0, hex_value(0), ERROR_INVALID_HANDLE);
    // A stored 0 looks just like the failure result; the failure path differs by its error code.
    return call.returns<DWORD>(event->data(), hex_value(event->data()));
}
