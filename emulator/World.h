#pragma once

#include "KeypadDriver.h"
#include "Scenario.h"
#include "UserHand.h"

#include "device/Device.h"

#include <memory>
#include <optional>

namespace emulator {

// The device as a scenario sets it up, with the world outside the system around it.
class World {
public:
    World(const Scenario& scenario, device::ClockMode mode);

    device::Device& device() { return *m_device; }

private:
    std::unique_ptr<device::Device> m_device;
    std::optional<KeypadDriver> m_keypad;
    std::optional<UserHand> m_user;
};

} // namespace emulator
