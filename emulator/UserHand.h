#pragma once

#include "Scenario.h"

#include "device/Device.h"

#include <functional>
#include <string>

namespace emulator {

// The user: taps on the screen, key strokes and presses of the caption's OK button at the
// times the scenario gives.
class UserHand {
public:
    using Warn = std::function<void(std::string)>;
    // `warn` hears of what is probably a mistake of the scenario: a tap that found nothing.
    UserHand(device::Device& device, const Scenario& scenario, Warn warn);

private:
    void tap_down(const Tap& tap);
    void stroke(const KeyStroke& key);
    void press_caption_ok(const CaptionOkPress& press);
    std::optional<device::Point> target_of(const Tap& tap) const;

    device::Device& m_device;
    Warn m_warn;
};

} // namespace emulator
