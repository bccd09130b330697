#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace emulator {

// A .bmp file as a resource compiler takes it into a program's resources: the bytes after
// its 14-byte file header, a device-independent bitmap that the device's own decoder must
// load. nullopt with the problem in `error` ("cannot open the file", ...) otherwise.
std::optional<std::vector<std::uint8_t>> read_bitmap_file(const std::filesystem::path& path,
                                                          std::string* error);

} // namespace emulator
