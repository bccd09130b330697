#include "TracedCall.h"

#include <winbase.h>

using namespace platform;

namespace {

device::Event* event_of(HANDLE handle) {
    return current_device().handles().get_as<device::Event>(to_device_handle(handle),
                                                            device::ObjectType::Event);
}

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
    TracedCall call("CreateEventW", {show_pointer(lpEventAttributes), show_bool(bManualReset),
                                     show_bool(bInitialState), show_string(lpName)});
    device::Device& device = current_device();
    std::u16string name = lpName ? std::u16string(lpName) : std::u16string();
    if (!name.empty() && device.faults().events_that_fail.count(name)) {
        set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return call.returns<HANDLE>(nullptr, with_error("NULL"));
    }
    device::EventOpenResult opened = device.create_event(
        name, bManualReset ? device::ResetMode::Manual : device::ResetMode::Automatic,
        bInitialState != FALSE);
    HANDLE handle = to_handle(device.handles().open(opened.event));
    set_last_error(opened.already_existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    std::string shown = show_handle(handle);
    return call.returns(handle, opened.already_existed ? with_error(shown) : shown);
}

BOOL EventModify(HANDLE hEvent, DWORD func) {
    const char* function = event_function_name(func);
    TracedCall call("EventModify", {show_handle(hEvent), function ? function : show_dword(func)});
    device::Event* event = event_of(hEvent);
    if (!event || !function) {
        set_last_error(event ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return call.returns(FALSE, with_error("FALSE"));
    }
    if (func == EVENT_RESET)
        event->reset();
    else
        event->set();
    return call.returns(TRUE, "TRUE");
}

BOOL SetEventData(HANDLE hEvent, DWORD dwData) {
    TracedCall call("SetEventData", {show_handle(hEvent), show_value(dwData)});
    device::Event* event = event_of(hEvent);
    if (!event) {
        set_last_error(ERROR_INVALID_HANDLE);
        return call.returns(FALSE, with_error("FALSE"));
    }
    event->set_data(dwData);
    return call.returns(TRUE, "TRUE");
}

DWORD GetEventData(HANDLE hEvent) {
    TracedCall call("GetEventData", {show_handle(hEvent)});
    device::Event* event = event_of(hEvent);
    if (!event) {
        set_last_error(ERROR_INVALID_HANDLE);
        return call.returns<DWORD>(0, with_error("0x00000000"));
    }
    return call.returns<DWORD>(event->data(), show_value(event->data()));
}
