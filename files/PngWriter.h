#pragma once

#include "Picture.h"

#include <string>

namespace files {

// Writes the picture as an 8-bit RGB PNG file, under a temporary name in its folder renamed
// to `path` once complete; on failure what was at `path` is left as it was, and `error` says
// why ("PATH: problem").
bool write_png(const std::string& path, const Picture& picture, std::string* error);

// The same; throws FileError naming the file.
void write_png_file(const std::string& path, const Picture& picture);

} // namespace files
