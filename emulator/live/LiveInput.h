// What the user does at the desk, put to the device as it happens and kept, so that a
// recording can replay it in virtual time.
#pragma once

#include "DeviceKeys.h"
#include "World.h"

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace emulator {

// A touch of the screen, where the finger was.
struct RecordedTap {
    device::TimeMs at = 0;
    device::TimeMs hold = 0;
    device::Point point;
};

// The user's input as scenario entries: each with the device time it came at and the time
// the device held it.
using RecordedInput = std::variant<KeyPress, KeyStroke, RecordedTap>;

// Each press and each release goes on the device's clock where a replay of the recording
// puts the same entry: at its device time, among the events due then where the world puts
// an entry added to the scenario's own (a press) or where the press put its end (a
// release).
class LiveInput {
public:
    explicit LiveInput(World& world);

    // A keypad key held down, and let go; one at a time, false when one is on the device
    // already or there is no keypad. The keypad driver keeps its event set until the
    // supervisor has seen the key; the recording holds the key that long.
    bool keypad_down(std::uint32_t data);
    void keypad_up();
    // A keypad code given whole: pressed and let go at once.
    void keypad_tap(std::uint32_t data);
    // False when the key is down already.
    bool key_down(const NamedKey& key, bool shift);
    void key_up(const NamedKey& key);
    // The finger on the screen, in the screen's pixels; false when it is down already.
    bool touch(device::Point point);
    void lift();
    // Pressed now and let go `hold` of device time after the device took the press, as a
    // scenario's entry is.
    bool keypad_press(std::uint32_t data, device::TimeMs hold);
    bool key_press(const NamedKey& key, device::TimeMs hold);
    bool tap(device::Point point, device::TimeMs hold);

    bool has_keypad() { return m_world.keypad() != nullptr; }
    // The run is over: what is still held is recorded as held to the end (a key, the
    // finger: let go after the run's end, which a replay never reaches either).
    void finish();
    const std::vector<RecordedInput>& recorded() const { return m_recorded; }

    // Runs the action on the device at the wall clock's present time, as the user's input is.
    void now(std::function<void()> action);

private:
    // A key or the finger, from when the user put it down until the device has let it go.
    struct Held {
        std::optional<std::size_t> entry;          // in the recording, once the device has it
        std::optional<device::Clock::Place> up_at; // where its release goes, taken by the press
        std::optional<device::TimeMs> let_go;      // when the user let go
        std::optional<device::TimeMs> hold;        // let go this long after the press
    };

    device::TimeMs input_time();
    std::size_t record(RecordedInput entry);
    std::pair<std::uint32_t, Held>* held_key(std::uint32_t virtual_key);
    void release_key(std::uint32_t virtual_key);
    void lift_finger();

    World& m_world;
    std::vector<RecordedInput> m_recorded;
    std::optional<Held> m_keypad;
    std::vector<std::pair<std::uint32_t, Held>> m_keys; // by virtual key
    std::optional<Held> m_finger;
};

} // namespace emulator
