// How the emulator starts the system: as a process on the device, through the
// program's normal entry point.
#pragma once

#include "device/Device.h"

#include <cstdint>
#include <span>
#include <string>

namespace platform {

inline constexpr char16_t kSystemImagePath[] = u"\\Windows\\Trelvane.exe";

// The compiled resources linked into the system's image.
std::span<const std::uint8_t> system_resource_image();

enum class RunOutcome { Exited, TimeLimit };

struct SystemRun {
    RunOutcome outcome;
    int exit_code; // when the system exited
};

// Starts the system's process on the device and runs it until its entry point returns
// or the device's time limit is reached.
SystemRun run_system(device::Device& device, std::span<const std::uint8_t> resources,
                     std::u16string image_path = kSystemImagePath);

} // namespace platform
