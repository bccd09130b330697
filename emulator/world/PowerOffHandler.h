#pragma once

#include "device/Device.h"

#include <memory>

namespace emulator {

inline constexpr char16_t kPowerOffEventName[] = u"__PowerOffRepEvent__";

// The device's power-off handler: owns "__PowerOffRepEvent__" and, when it is set with
// data 1, switches the screen off. It resets the event when it has handled it.
class PowerOffHandler {
public:
    explicit PowerOffHandler(device::Device& device);
    ~PowerOffHandler();
    PowerOffHandler(const PowerOffHandler&) = delete;
    PowerOffHandler& operator=(const PowerOffHandler&) = delete;

private:
    void handle();

    device::Device& m_device;
    std::shared_ptr<device::Event> m_event;
};

} // namespace emulator
