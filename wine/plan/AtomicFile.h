#pragma once

#include <string>

namespace world {

// Writes `content` to `path` through a temporary file beside it and a rename, so that a
// reader finds either the old file or the whole new one. On failure the temporary file is
// removed and `error` says what went wrong.
bool write_file_atomically(const std::string& path, const std::string& content, std::string* error);

} // namespace world
