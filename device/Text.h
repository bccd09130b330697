#pragma once

#include <string>
#include <string_view>

namespace device {

std::string to_utf8(std::u16string_view text);
std::u16string to_utf16(std::string_view utf8);

// Device paths and file names compare without regard to case, as the device's file system does.
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);

// The bare file name of a device path: what follows the last backslash.
std::u16string_view file_name_of(std::u16string_view path);

} // namespace device
