// Whether the places a run writes to can be written, checked before the run starts: a missing
// folder, a folder given as a file or a folder without the right to write in it ends the run
// at once, instead of losing what it did at its end.
#pragma once

#include "Options.h"
#include "Scenario.h"

#include <optional>
#include <string>

namespace emulator {

enum class WrittenHow {
    InPlace,  // opened and written where it is: it may be a device or a pipe
    Replacing // written beside it and renamed to it (see ReplacingFile)
};

// Why the file at `path` cannot be written, or null when it can; nothing is left behind.
std::optional<std::string> cannot_write_file(const std::string& path, WrittenHow how);

// The first output of the run that cannot be written, as "PATH: cannot write the OUTPUT:
// why"; null when all of them can: the trace, the screenshots (the command line's and the
// scenario's), the frames' folder and the recording.
std::optional<std::string> unwritable_output(const Options& options, const Scenario& scenario);

} // namespace emulator
