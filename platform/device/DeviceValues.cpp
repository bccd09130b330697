/*
 * Turns the device's strings and kernel handles into trace values. Text is converted from UTF-16
 * to UTF-8. A handle is looked up in the current device's table, and the type of the object found
 * decides the kind shown with its number.
 */
#include "DeviceValues.h"

#include "device/Text.h"

namespace platform {

Value string_value(LPCWSTR text) {
    if (!text)
        return Value::pointer(false);
    return Value::string(device::to_utf8(std::u16string_view(text)));
}

// Takes exactly `length` units, so the text needs no terminator and may contain zeros; unlike the
// form above, it does not test for null.
Value string_value(LPCWSTR text, std::size_t length) {
    return Value::string(device::to_utf8(std::u16string_view(text, length)));
}

namespace {

trace::HandleKind kind_of(device::ObjectType type) {
    switch (type) {
    case device::ObjectType::Event:
        return trace::HandleKind::Event;
    case device::ObjectType::Process:
        return trace::HandleKind::Process;
    case device::ObjectType::Thread:
        return trace::HandleKind::Thread;
    case device::ObjectType::Snapshot:
        return trace::HandleKind::Snapshot;
    }
    return trace::HandleKind::Unknown;
}

} // namespace

// The invalid value is tested first, so it is shown as Invalid and not as Unknown, which is kept
// for values with no object behind them.
trace::HandleKind shown_kind(device::Handle value, const device::KernelObject* object) {
    if (value == device::kInvalidHandle)
        return trace::HandleKind::Invalid;
    return object ? kind_of(object->type()) : trace::HandleKind::Unknown;
}

Value handle_value(HANDLE handle) {
    device::Handle value = to_device_handle(handle);
    return Value::handle(value, shown_kind(value, current_device().handles().get(value)));
}

} // namespace platform
