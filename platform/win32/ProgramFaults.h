// The faults of the device's installed programs on Windows, from the plan the program was
// run with: the device keeps them with its programs, this back end with their paths.
#pragma once

#include <string_view>

namespace platform::backend {

// CreateProcessW of this image name (a device path, as the system passes it) fails.
bool program_fails_to_start(std::u16string_view image_name);
// OpenProcess fails on the processes of the program with this image path (D:\SDMMC\...).
bool program_cannot_be_opened(std::u16string_view image_path);
// TerminateProcess fails on them.
bool program_refuses_termination(std::u16string_view image_path);

} // namespace platform::backend
