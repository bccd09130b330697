#include "Win32Context.h"

#include "native/Kernel.h"

#include <winbase.h>

#include <unordered_map>

namespace platform {

namespace {

std::unordered_map<std::uintptr_t, trace::HandleKind>& handle_kinds() {
    static std::unordered_map<std::uintptr_t, trace::HandleKind> kinds;
    return kinds;
}

} // namespace

trace::Trace& program_trace() {
    static trace::Trace trace;
    return trace;
}

// Milliseconds since the program started.
trace::TimeMs program_time() {
    static const std::uint64_t start = win32native::tick_count();
    return win32native::tick_count() - start;
}

bool platform_running() {
    return true;
}

DWORD last_error() {
    return win32native::last_error();
}

void set_last_error(DWORD error) {
    win32native::set_last_error(error);
}

void remember_handle(HANDLE handle, trace::HandleKind kind) {
    if (handle && handle != INVALID_HANDLE_VALUE)
        handle_kinds()[reinterpret_cast<std::uintptr_t>(handle)] = kind;
}

void forget_handle(HANDLE handle) {
    handle_kinds().erase(reinterpret_cast<std::uintptr_t>(handle));
}

Value handle_value(HANDLE handle) {
    auto found = handle_kinds().find(reinterpret_cast<std::uintptr_t>(handle));
    return handle_value(handle,
                        found == handle_kinds().end() ? trace::HandleKind::Unknown : found->second);
}

Value handle_value(HANDLE handle, trace::HandleKind kind) {
    if (handle == INVALID_HANDLE_VALUE)
        return Value::handle(0xFFFFFFFFu, trace::HandleKind::Invalid);
    return Value::handle(value_of(handle), kind);
}

BOOL failed(TracedCall& call) {
    return call.fails<BOOL>(FALSE, bool_value(FALSE), last_error());
}

} // namespace platform
