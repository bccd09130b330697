/*
 * Keeps the state the tracing shares across the process: the trace, the clock's starting tick and
 * the kinds of known handles. Each is created on first use, so no other file depends on
 * initialisation order.
 */
#include "Win32Context.h"
#include "ProgramClock.h"

#include "native/Kernel.h"
#include "native/StartSignal.h"

#include <winbase.h>

#include <unordered_map>

namespace platform {

namespace {

std::unordered_map<std::uintptr_t, trace::HandleKind>& handle_kinds() {
    static std::unordered_map<std::uintptr_t, trace::HandleKind> kinds;
    return kinds;
}

std::uint64_t& clock_start() {
    static std::uint64_t start = win32native::tick_count();
    return start;
}

} // namespace

trace::Trace& program_trace() {
    static trace::Trace trace;
    return trace;
}

void start_program_clock() {
    // Done before the tick is taken, so the time it needs is not counted.
    win32native::prepare_the_display();
    clock_start() = win32native::tick_count();
    win32native::announce_start(clock_start());
}

trace::TimeMs program_time() {
    std::uint64_t start = clock_start();
    std::uint64_t now = win32native::tick_count();
    // Never negative: a start of 500 and a tick of 480 give 0, not a huge unsigned number.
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
    // Neither failure value is stored, so callers can pass a result on unchecked.
    if (handle && handle != INVALID_HANDLE_VALUE)
        handle_kinds()[reinterpret_cast<std::uintptr_t>(handle)] = kind;
}

void forget_handle(HANDLE handle) {
    // Windows reuses handle values, so a closed one must not keep its old kind.
    handle_kinds().erase(reinterpret_cast<std::uintptr_t>(handle));
}

trace::HandleKind handle_kind(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE)
        return trace::HandleKind::Invalid;
    auto found = handle_kinds().find(reinterpret_cast<std::uintptr_t>(handle));
    return found == handle_kinds().end() ? trace::HandleKind::Unknown : found->second;
}

Value handle_value(HANDLE handle) {
    return handle_value(handle, handle_kind(handle));
}

Value handle_value(HANDLE handle, trace::HandleKind kind) {
    // The invalid handle gets one fixed form, whatever kind the caller names.
    if (handle == INVALID_HANDLE_VALUE)
        return Value::handle(0xFFFFFFFFu, trace::HandleKind::Invalid);
    return Value::handle(value_of(handle), kind);
}

} // namespace platform
