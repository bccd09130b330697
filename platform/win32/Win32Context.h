// The program's platform on Windows: its trace, its clock and what it knows of the kernel
// handles its calls handed out.
#pragma once

#include "TracedCall.h"

#include "trace/Trace.h"

#include <windef.h>

namespace platform {

// Kernel handles are shown with the kind of object the call that opened them made.
void remember_handle(HANDLE handle, trace::HandleKind kind);
void forget_handle(HANDLE handle);
Value handle_value(HANDLE handle);
Value handle_value(HANDLE handle, trace::HandleKind kind);

template <typename Native> std::uint32_t value_of(Native handle) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

// The call failed in the real API: it returns `value` with the last error that set.
template <typename T> T failed(TracedCall& call, T value, Value&& shown) {
    return call.fails(value, std::move(shown), last_error());
}
BOOL failed(TracedCall& call);

} // namespace platform
