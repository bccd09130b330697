// The device's events.
#include "DeviceValues.h"
#include "backend/Kernel.h"

namespace platform::backend {

namespace {

// Looks the handle up as an event; is_event, set_event_data and get_event_data take null to mean
// that it names none.
device::Event* event_of(HANDLE handle) {
    return current_device().handles().get_as<device::Event>(to_device_handle(handle),
                                                            device::ObjectType::Event);
}

} // namespace

// The security attributes are ignored, and a null name is passed on as an empty string.
// `already_existed` is written without a test, so it must not be null.
HANDLE create_event(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL initial_state, LPCWSTR name,
                    bool* already_existed) {
    device::Device& device = current_device();
    device::EventOpenResult opened =
        device.create_event(name ? std::u16string(name) : std::u16string(),
                            manual_reset ? device::ResetMode::Manual : device::ResetMode::Automatic,
                            initial_state != FALSE);
    *already_existed = opened.already_existed;
    // A handle is opened for the event whether it is new or was there before, so two calls that
    // reach one event each open their own.
    return to_handle(device.handles().open(opened.event));
}

bool is_event(HANDLE event) {
    return event_of(event) != nullptr;
}

// Precondition: is_event has accepted this handle, because the event is used directly. The two
// data functions below make that check themselves and report ERROR_INVALID_HANDLE.
bool set_event(HANDLE handle, bool set) {
    device::Event* event = event_of(handle);
    if (set)
        event->set();
    else
        event->reset();
    return true;
}

bool set_event_data(HANDLE handle, DWORD data) {
    device::Event* event = event_of(handle);
    if (!event) {
        set_last_error(ERROR_INVALID_HANDLE);
        return false;
    }
    event->set_data(data);
    return true;
}

// On failure `data` is left untouched, so the caller must look at the result before reading it.
bool get_event_data(HANDLE handle, DWORD* data) {
    device::Event* event = event_of(handle);
    if (!event) {
        set_last_error(ERROR_INVALID_HANDLE);
        return false;
    }
    *data = event->data();
    return true;
}

} // namespace platform::backend
