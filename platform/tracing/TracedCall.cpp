// Recording a call: the same on every platform the program runs on, which gives its trace
// and its time.
#include "TracedCall.h"

#include "trace/MessageNames.h"
#include "windowing/WindowMessages.h"

#include <cstdint>

namespace platform {

// Both pointers start null, so calls ask the platform for its trace and time until a back end
// binds them.
CallContext g_call_context;

// Run by the destructor while m_entry is still set. The flag must be cleared first, because finish
// sets m_entry to null.
void CallRecord::cut_short() {
    m_entry->returned = false;
    finish(Value(), false);
}

BOOL fail(CallRecord& call, DWORD error) {
    return call.fails<BOOL>(FALSE, bool_value(FALSE), error);
}

Value resource_value(LPCWSTR name) {
    auto value = reinterpret_cast<std::uintptr_t>(name);
    if ((value >> 16) == 0)
        return Value::number(value);
    return string_value(name);
}

Value rect_value(const RECT* rect) {
    if (!rect)
        return Value::pointer(false);
    return Value::rect(rect->left, rect->top, rect->right, rect->bottom);
}

Value colour_value(COLORREF colour) {
    return Value::colour(colour);
}

Value message_id_value(UINT message) {
    if (const char* name = trace::known_message_name(message))
        return Value::symbol(name, message);
    return hex_value(message);
}

Value message_lparam_value(UINT message, LPARAM lParam) {
    switch (trace::lparam_kind(message)) {
    case trace::LParamKind::Text:
        return string_value(reinterpret_cast<LPCWSTR>(lParam));
    case trace::LParamKind::Pointer:
        return pointer_value(reinterpret_cast<const void*>(lParam));
    case trace::LParamKind::Value:
        break;
    }
    // Only the low 32 bits are kept, so an lParam of -1 is recorded as 0xFFFFFFFF on 64-bit builds
    // too.
    return hex_value(static_cast<DWORD>(lParam));
}

void give_message_output(CallRecord& call, UINT message, WPARAM wParam, LPARAM lParam) {
    // Call this after the message was answered and before the call returns. For this message
    // wParam is the buffer's size, so at 0 nothing was written and the buffer must not be read.
    if (message == windowing::MessageId::GetText && lParam && wParam > 0)
        call.gives("lParam", string_value(reinterpret_cast<LPCWSTR>(lParam)));
}

} // namespace platform
