#pragma once

#include "Scenario.h"

#include "device/Device.h"

namespace emulator {

// The user: taps on the screen and key strokes at the times the scenario gives.
class UserHand {
public:
    UserHand(device::Device& device, const Scenario& scenario);

private:
    void tap_down(const Tap& tap);
    void stroke(const KeyStroke& key);
    std::optional<device::Point> target_of(const Tap& tap) const;

    device::Device& m_device;
};

} // namespace emulator
