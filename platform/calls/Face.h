// What every call's face uses: the recording of the call, the kernel handles as each back end
// knows them, the scenario's faults, and the failures the back end reports.
#pragma once

#include "FaultPoint.h"
#include "TracedCall.h"

#include <windef.h>

#include <cstddef>

namespace platform {

// A handle as the target's 32-bit value.
template <typename Native> std::uint32_t value_of(Native handle) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

// A kernel handle, shown with the kind of object it refers to as the back end knows it.
Value handle_value(HANDLE handle);
// The first `length` characters of a text; an empty text where there is none.
Value string_value(LPCWSTR text, std::size_t length);

// The back end failed and set the last error: the call returns `value` with that error.
template <typename T> T failed(CallRecord& call, T value, Value&& shown) {
    return call.fails(value, std::move(shown), last_error());
}
inline BOOL failed(CallRecord& call) {
    return call.fails<BOOL>(FALSE, bool_value(FALSE), last_error());
}

// For a back end: the work failed with `error`.
inline bool fails_with(DWORD error) {
    set_last_error(error);
    return false;
}

} // namespace platform
