#pragma once

#include "Scenario.h"

#include "device/Device.h"

#include <functional>
#include <memory>
#include <optional>

namespace emulator {

inline constexpr char16_t kKeypadEventName[] = u"__QZ_KEYPAD_EVENT__";

// The keypad driver: owns the named keypad event and, for each key, attaches the key's
// data word and sets the event, resetting a manual event when the key is let go, or pulses
// it. It may also change the data word alone.
class KeypadDriver {
public:
    KeypadDriver(device::Device& device, const KeypadSetup& setup);
    ~KeypadDriver();
    KeypadDriver(const KeypadDriver&) = delete;
    KeypadDriver& operator=(const KeypadDriver&) = delete;

    // A key that a person holds down for as long as they like: the data is attached and the
    // event set now. A manual event stays set until the key has been let go and a wait on
    // the event has returned since the key went down, so that a key tapped between two
    // waits is seen, and seen once. `reset` hears when the key is over (the event reset).
    void press_by_hand(std::uint32_t data, std::function<void()> reset);
    // The key pressed by hand comes up: at `at` (not before the present device time) if a
    // wait has seen it, else a millisecond after the next wait on the event returns.
    void let_go(device::TimeMs at);
    // Where a press added after the scenario's own stands among the events due at its time.
    device::Clock::Place added_presses() const { return m_added_presses; }

private:
    struct ByHand {
        device::Clock::Place reset_place; // where a press's hold of the same length ends
        bool seen = false;
        bool let_go = false;
        std::function<void()> reset;
    };

    void press(const KeyPress& key);
    void key_down(std::uint32_t data);
    void key_up();
    void change_data(const KeypadDataChange& change);
    void wait_returned();
    void reset_by_hand_at(device::TimeMs at);

    device::Device& m_device;
    std::shared_ptr<device::Event> m_event;
    device::Clock::Place m_added_presses = 0;
    std::optional<ByHand> m_by_hand;
};

} // namespace emulator
