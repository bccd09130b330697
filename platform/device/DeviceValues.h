// The trace's view of the platform's types where the device knows more of them: a kernel
// handle is shown with the kind of the object it refers to.
#pragma once

#include "Face.h"
#include "PlatformContext.h"

namespace platform {

// The kind of object the trace shows a handle's value naming (handle_value(HANDLE) of Face.h),
// for a handle whose object the caller has looked up already.
trace::HandleKind shown_kind(device::Handle value, const device::KernelObject* object);

} // namespace platform
