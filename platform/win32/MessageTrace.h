// Messages to the system's windows in the trace, as the device shows them: one entry for
// each message a window's procedure handles, with the calls it makes inside.
#pragma once

namespace platform {

// From now on, for the windows the calling thread creates.
void trace_messages();

} // namespace platform
