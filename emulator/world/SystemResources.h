#pragma once

#include "device/Device.h"

#include <cstddef>
#include <string>

namespace emulator {

// What the system's process holds at a moment: its open kernel handles and the graphics
// objects it has made and not deleted, by kind. Only the system opens handles on the device.
struct SystemResources {
    std::size_t events = 0;
    std::size_t processes = 0;
    std::size_t threads = 0;
    std::size_t snapshots = 0;
    std::size_t icons = 0;
    std::size_t fonts = 0;
    std::size_t bitmaps = 0;
    std::size_t contexts = 0;

    std::size_t kernel_handles() const { return events + processes + threads + snapshots; }
    std::size_t graphics_objects() const { return icons + fonts + bitmaps + contexts; }
};

SystemResources system_resources(device::Device& device);

// "3 kernel handles (1 event, 1 process, 1 thread) and 7 graphics objects (1 icon, 6 bitmaps)"
std::string describe(const SystemResources& resources);

} // namespace emulator
