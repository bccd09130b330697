// The program's platform on Windows: its trace, its clock and what it knows of the kernel
// handles its calls handed out.
#pragma once

#include "Face.h"

#include "trace/Trace.h"

#include <windef.h>

namespace platform {

// Kernel handles are shown with the kind of object the call that opened them made.
void remember_handle(HANDLE handle, trace::HandleKind kind);
void forget_handle(HANDLE handle);
// The kind of object a handle names, as far as the calls that handed it out tell.
trace::HandleKind handle_kind(HANDLE handle);
Value handle_value(HANDLE handle, trace::HandleKind kind);

} // namespace platform
