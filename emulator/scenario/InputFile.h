// Files the user names as input (a scenario, a skin and its picture): only a regular file is
// read, and only up to a bound, so that a FIFO, a device or an endless file is refused at once
// instead of blocking the run or filling the memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace emulator {

// The file's bytes; null, with "PATH: what is wrong" in `error`, when it is not a regular
// file, cannot be opened or read (with the system's reason), or is larger than `most_bytes`.
// `what` names the file in the messages: "scenario file", "skin file".
std::optional<std::string> read_input_file(const std::string& path, std::uintmax_t most_bytes,
                                           const std::string& what, std::string* error);

// "PATH: is a FIFO, not a font file" for a path that is there and is not a regular file, for
// files another reader opens; null otherwise.
std::optional<std::string> not_a_regular_file(const std::string& path, const std::string& what);

// "16 MiB", "64 KiB", or the bytes, for the messages that state a bound.
std::string size_text(std::uintmax_t bytes);

} // namespace emulator
