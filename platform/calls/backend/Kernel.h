// What each back end does for the kernel's calls: processes, events and waits. Each returns
// what the call returns and, where it fails, sets the last error.
#pragma once

#include "trace/TraceValue.h"

#include <winbase.h>
#include <windef.h>

#include <cstdint>

namespace platform::backend {

// Fills `information` with the new process's handles and ids.
bool create_process(LPCWSTR image_name, LPWSTR command_line, LPSECURITY_ATTRIBUTES process,
                    LPSECURITY_ATTRIBUTES thread, BOOL inherit_handles, DWORD creation_flags,
                    LPVOID environment, LPWSTR current_directory, PROCESS_INFORMATION& information);
HANDLE open_process(DWORD access, BOOL inherit, DWORD process_id);
bool terminate_process(HANDLE process, DWORD exit_code);
bool close_handle(HANDLE object);

// `already_existed` tells whether a named event was there before.
HANDLE create_event(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state,
                    LPCWSTR name, bool* already_existed);
// Whether the handle names an event, checked before the function asked of it.
bool is_event(HANDLE event);
bool set_event(HANDLE event, bool set); // sets it, or resets it
bool set_event_data(HANDLE event, DWORD data);
bool get_event_data(HANDLE event, DWORD* data);

// A handle to wait for, looked up once for the whole call: how the trace shows it (its 32-bit
// value and the kind of object it names), whether it names an object a thread can wait for,
// checked before a scenario's fault can make the wait fail, and the back end's own object.
struct WaitTarget {
    std::uint32_t value;
    trace::HandleKind kind;
    bool waitable;
    void* object;
};
WaitTarget wait_target(HANDLE handle);
// WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED with the last error set.
DWORD wait_for_single_object(const WaitTarget& target, DWORD milliseconds);
void sleep(DWORD milliseconds);

} // namespace platform::backend
