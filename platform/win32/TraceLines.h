// A first, plain view of the trace on Windows: one line of text per finished entry, written
// to the file that TRELVANE_TRACE names. The front ends' JSON Lines writer is built on the
// device's code and does not come to this build yet.
#pragma once

namespace platform {

// Adds the sink to the process's trace when TRELVANE_TRACE names a file; a file that cannot
// be opened is reported on standard error and the run goes on untraced.
void trace_to_file_from_environment();

} // namespace platform
