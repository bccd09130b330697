#include "Win32Context.h"

#include "native/Kernel.h"

#include <winbase.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace platform {

namespace {

std::unordered_map<std::uintptr_t, trace::HandleKind>& handle_kinds() {
    static std::unordered_map<std::uintptr_t, trace::HandleKind> kinds;
    return kinds;
}

std::uint64_t time_origin() {
    std::uint64_t now = win32native::tick_count();
    const char* origin = std::getenv("TRELVANE_TIME_ORIGIN");
    if (!origin || !*origin)
        return now;
    char* end = nullptr;
    unsigned long long value = std::strtoull(origin, &end, 10);
    if (*end || value > now) {
        std::fprintf(stderr,
                     "Trelvane: TRELVANE_TIME_ORIGIN: '%s' is not a tick count of the past\n",
                     origin);
        return now;
    }
    return value;
}

} // namespace

trace::Trace& program_trace() {
    static trace::Trace trace;
    return trace;
}

// Milliseconds since the program started, or since the moment TRELVANE_TIME_ORIGIN gives
// (a tick count): the world that starts the program times its story from its own start.
trace::TimeMs program_time() {
    static const std::uint64_t start = time_origin();
    std::uint64_t now = win32native::tick_count();
    return now > start ? now - start : 0;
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

} // namespace platform
