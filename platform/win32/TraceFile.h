// The program's trace on Windows, as the device writes it: JSON Lines, to the file that
// TRELVANE_TRACE names.
#pragma once

namespace platform {

// Adds the writer to the process's trace when TRELVANE_TRACE names a file; a file that
// cannot be opened is reported on standard error and the run goes on untraced. Each record
// reaches the file as it is written, so that a run that is ended from outside keeps what
// it did up to then.
void trace_to_file_from_environment();

} // namespace platform
