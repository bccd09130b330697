// The traced calls on Windows: one trace for the process, in milliseconds since it started.
#include "Win32Context.h"

#include "native/Kernel.h"

#include <string>

namespace platform {

// The entry belongs to the trace; m_entry points to it only while the call is open. Outputs must
// therefore be given before finish, which may run once.
TracedCall::TracedCall(std::string_view name, trace::Trace::Arguments args) {
    m_entry = &process_trace().open(trace::TraceKind::Call, process_time(), name, args);
}

// A call that does not return normally was cut short by the end of the run.
TracedCall::~TracedCall() {
    // Null means that finish has already closed the entry, as on a normal return.
    if (!m_entry)
        return;
    m_entry->returned = false;
    finish(Value(), false);
}

void TracedCall::gives(const char* name, Value value) {
    m_entry->out.push_back({name, std::move(value)});
}

void TracedCall::finish(Value&& result, bool with_error) {
    m_entry->result = std::move(result);
    // The error is read before the entry is handed to the trace, whose sinks may write files and
    // so change the thread's last error.
    if (with_error)
        m_entry->error = last_error();
    process_trace().finish(*m_entry, process_time());
    // Tells the destructor that nothing is left to close.
    m_entry = nullptr;
}

BOOL fail(TracedCall& call, DWORD error) {
    return call.fails<BOOL>(FALSE, bool_value(FALSE), error);
}

Value string_value(LPCWSTR text) {
    if (!text)
        return Value::pointer(false);
    return Value::string(win32native::to_utf8(text, std::char_traits<char16_t>::length(text)));
}

Value bool_value(BOOL value) {
    return Value::boolean(value != FALSE);
}

Value number_value(DWORD value) {
    return Value::number(value);
}

Value hex_value(DWORD value) {
    return Value::number(value, trace::Base::Hex8);
}

Value byte_value(unsigned value) {
    // Only the low eight bits are kept: 0x1FF is recorded as 0xFF.
    return Value::number(value & 0xFF, trace::Base::Hex2);
}

Value int_value(long long value) {
    return Value::integer(value);
}

Value pointer_value(const void* pointer) {
    return Value::pointer(pointer != nullptr);
}

Value resource_value(LPCWSTR name) {
    auto value = reinterpret_cast<std::uintptr_t>(name);
    // Windows passes numbered resources as pointers below 0x10000. Such a value, 101 for example,
    // is recorded as a number, because reading it as text would access an invalid address. Null
    // also comes out here, as the number 0.
    if ((value >> 16) == 0)
        return Value::number(value);
    return string_value(name);
}

Value window_value(HWND window) {
    return Value::handle(value_of(window), trace::HandleKind::Window);
}

Value object_value(const void* handle, trace::HandleKind kind) {
    return Value::handle(value_of(handle), kind);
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
