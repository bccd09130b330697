/*
 * Manages a call's trace entry from opening to result, and turns platform values into trace
 * values. The constructor opens the entry, outputs are added while it is open, and finish stores
 * the result and clears m_entry. That null is how the destructor tells a call that returned from
 * one that was cut short.
 */
#include "DeviceValues.h"

#include "device/Text.h"

namespace platform {

TracedCall::TracedCall(std::string_view name, trace::Trace::Arguments args) {
    device::Device& device = current_device();
    // The address of the trace's own entry is kept, so the entry must not move before finish, even
    // if other calls are opened meanwhile.
    m_entry = &device.trace().open(trace::TraceKind::Call, device.now(), name, args);
}

// A call that does not return normally was cut short by the end of the run.
TracedCall::~TracedCall() {
    if (!m_entry)
        return;
    m_entry->returned = false;
    finish(Value(), false);
}

// Must come before the call is finished, since m_entry is followed unchecked and finish sets it to
// null.
void TracedCall::gives(const char* name, Value value) {
    m_entry->out.push_back({name, std::move(value)});
}

void TracedCall::finish(Value&& result, bool with_error) {
    device::Device& device = current_device();
    m_entry->result = std::move(result);
    if (with_error)
        m_entry->error = last_error();
    device.trace().finish(*m_entry, device.now());
    m_entry = nullptr;
}

BOOL fail(TracedCall& call, DWORD error) {
    return call.fails<BOOL>(FALSE, bool_value(FALSE), error);
}

Value string_value(LPCWSTR text) {
    if (!text)
        return Value::pointer(false);
    return Value::string(device::to_utf8(std::u16string_view(text)));
}

Value resource_value(LPCWSTR name) {
    auto value = reinterpret_cast<std::uintptr_t>(name);
    // Nothing above the low 16 bits means an ordinal: 0x0065 is recorded as the number 101, while
    // 0x10000 and up is read as a string.
    if ((value >> 16) == 0)
        return Value::number(value);
    return string_value(name);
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

Value handle_value(HANDLE handle) {
    return handle_value(handle, current_device().handles().get(to_device_handle(handle)));
}

// Takes an object already looked up, which may be null. The invalid handle is tested first, so it
// is recorded as Invalid and not as Unknown.
Value handle_value(HANDLE handle, const device::KernelObject* object) {
    device::Handle value = to_device_handle(handle);
    if (value == device::kInvalidHandle)
        return Value::handle(value, trace::HandleKind::Invalid);
    return Value::handle(value, object ? kind_of(object->type()) : trace::HandleKind::Unknown);
}

Value rect_value(const RECT* rect) {
    if (!rect)
        return Value::pointer(false);
    return Value::rect(rect->left, rect->top, rect->right, rect->bottom);
}

Value colour_value(COLORREF colour) {
    return Value::colour(colour);
}

} // namespace platform
