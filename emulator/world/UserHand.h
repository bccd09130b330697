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

    // The hand as the user moves it now: the finger down and up at a point of the screen, a
    // key down and up.
    void touch(device::Point point);
    void lift(device::Point point);
    void key_down(const KeyStroke& key);
    void key_up(const KeyStroke& key);

    // Where a tap or a key stroke added after the scenario's own stands among the events due
    // at its time.
    device::Clock::Place added_taps() const { return m_added_taps; }
    device::Clock::Place added_keys() const { return m_added_keys; }

private:
    void tap_down(const Tap& tap);
    void stroke(const KeyStroke& key);
    void press_caption_ok(const CaptionOkPress& press);
    std::optional<device::Point> target_of(const Tap& tap) const;

    device::Device& m_device;
    Warn m_warn;
    device::Clock::Place m_added_taps = 0;
    device::Clock::Place m_added_keys = 0;
};

} // namespace emulator
