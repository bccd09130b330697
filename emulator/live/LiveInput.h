// What the user does at the desk, put to the device as it happens and kept, so that a
// recording can replay it in virtual time.
#pragma once

#include "DeviceKeys.h"
#include "World.h"

#include <optional>
#include <variant>
#include <vector>

namespace emulator {

// A touch of the screen, where the finger was.
struct RecordedTap {
    device::TimeMs at = 0;
    device::TimeMs hold = 0;
    device::Point point;
};

// The user's input as scenario entries: each with the device time it came at.
using RecordedInput = std::variant<KeyPress, KeyStroke, RecordedTap>;

class LiveInput {
public:
    // `scheduled` hears each time input has been scheduled on the device's clock.
    LiveInput(World& world, std::function<void()> scheduled);

    // A keypad key held down, and let go; one at a time.
    void keypad_down(std::uint32_t data);
    void keypad_up();
    // A code given whole: pressed, and let go after `hold`.
    void keypad_press(std::uint32_t data, device::TimeMs hold);
    void key_down(const NamedKey& key, bool shift);
    void key_up(const NamedKey& key);
    // The finger on the screen, in the screen's pixels.
    void touch(device::Point point);
    void lift();

    bool has_keypad() { return m_world.keypad() != nullptr; }
    const std::vector<RecordedInput>& recorded() const { return m_recorded; }

    // Runs the action on the device at the wall clock's present time, as the user's input is.
    void now(std::function<void()> action);

private:
    World& m_world;
    std::function<void()> m_scheduled;
    std::vector<RecordedInput> m_recorded;
    std::optional<KeyPress> m_keypad_held;
    std::vector<KeyStroke> m_keys_held;
    std::optional<RecordedTap> m_finger_down;
};

} // namespace emulator
