/*
 * Puts live key, keypad and touch input on the device's clock and records it with the device's
 * times. A press fills its Held slot at once, but the recording and the call into the world happen
 * later, in the scheduled action. A release may therefore come before or after that action: it
 * notes its time in the slot, and whichever of the two runs second passes the release on. The slot
 * is freed only when the device has taken the release, so until then the same key or finger is
 * refused.
 */
#include "LiveInput.h"

#include <algorithm>

namespace emulator {

LiveInput::LiveInput(World& world) : m_world(world) {}

// Input comes while the device waits, after all it did at the present device time: it is
// put a millisecond later at the least, where a replay in virtual time puts it too.
device::TimeMs LiveInput::input_time() {
    device::Clock& clock = m_world.device().clock();
    // With the device at 500, a wall time of 500 gives 501, and a wall time of 730 gives 730.
    return std::max(clock.wall_now(), clock.now() + 1);
}

void LiveInput::now(std::function<void()> action) {
    m_world.device().clock().schedule_at(input_time(), std::move(action));
}

// Gives back an index, not a pointer, because later entries may move the vector's storage before
// the release fills in the hold.
std::size_t LiveInput::record(RecordedInput entry) {
    m_recorded.push_back(std::move(entry));
    return m_recorded.size() - 1;
}

bool LiveInput::keypad_down(std::uint32_t data) {
    if (!has_keypad() || m_keypad)
        return false;
    m_keypad = Held{};
    device::Clock& clock = m_world.device().clock();
    clock.schedule_at(input_time(), m_world.keypad()->added_presses(), [this, data] {
        std::size_t entry = record(KeyPress{m_world.device().now(), data, std::nullopt, false});
        m_keypad->entry = entry;
        // The callback, not the user's release, settles the recorded hold and frees the slot for
        // the next keypad key.
        m_world.keypad()->press_by_hand(data, [this, entry] {
            KeyPress& press = std::get<KeyPress>(m_recorded[entry]);
            press.hold = m_world.device().now() - press.at;
            m_keypad.reset();
        });
        // A hold counts from when the device took the press, not from when it was asked for: taken
        // at 501 with a hold of 100, the key is let go at 601.
        if (m_keypad->hold)
            m_keypad->let_go = m_world.device().now() + *m_keypad->hold;
        if (m_keypad->let_go)
            m_world.keypad()->let_go(*m_keypad->let_go);
    });
    return true;
}

bool LiveInput::keypad_press(std::uint32_t data, device::TimeMs hold) {
    if (!keypad_down(data))
        return false;
    // In time although the press is scheduled already: the action reads the hold only when it
    // runs.
    m_keypad->hold = hold;
    return true;
}

void LiveInput::keypad_up() {
    if (!m_keypad || m_keypad->let_go || m_keypad->hold)
        return;
    m_keypad->let_go = input_time();
    if (m_keypad->entry)
        m_world.keypad()->let_go(*m_keypad->let_go);
}

void LiveInput::keypad_tap(std::uint32_t data) {
    // Checked here as well because keypad_up must not follow a refused press: it would let go of
    // the key that is already held.
    if (!has_keypad() || m_keypad)
        return;
    keypad_down(data);
    keypad_up();
}

// The pointer is good only until a key is added to or erased from m_keys.
std::pair<std::uint32_t, LiveInput::Held>* LiveInput::held_key(std::uint32_t virtual_key) {
    auto held = std::find_if(m_keys.begin(), m_keys.end(),
                             [&](const auto& key) { return key.first == virtual_key; });
    return held == m_keys.end() ? nullptr : &*held;
}

bool LiveInput::key_down(const NamedKey& key, bool shift) {
    if (held_key(key.virtual_key))
        return false;
    m_keys.emplace_back(key.virtual_key, Held{});
    KeyStroke stroke{0, 0, key.virtual_key, key.scan_code, key.extended, shift};
    device::Clock& clock = m_world.device().clock();
    clock.schedule_at(input_time(), m_world.user().added_keys(), [this, stroke]() mutable {
        device::Device& device = m_world.device();
        stroke.at = device.now();
        std::size_t entry = record(stroke);
        m_world.user().key_down(stroke);
        Held& held = held_key(stroke.virtual_key)->second;
        held.entry = entry;
        // Taken right after the press, so that the release keeps this place among events due at
        // the same time, however late the user lets go.
        held.up_at = device.clock().take_place();
        if (held.hold)
            held.let_go = device.now() + *held.hold;
        if (held.let_go)
            release_key(stroke.virtual_key);
    });
    return true;
}

bool LiveInput::key_press(const NamedKey& key, device::TimeMs hold) {
    if (!key_down(key, false))
        return false;
    held_key(key.virtual_key)->second.hold = hold;
    return true;
}

void LiveInput::key_up(const NamedKey& key) {
    auto* held = held_key(key.virtual_key);
    if (!held || held->second.let_go || held->second.hold)
        return;
    held->second.let_go = input_time();
    // Without a place the device has not taken the press yet; its action will find let_go set and
    // release the key itself.
    if (held->second.up_at)
        release_key(key.virtual_key);
}

// Both let_go and up_at must be set before this is called.
void LiveInput::release_key(std::uint32_t virtual_key) {
    const Held& held = held_key(virtual_key)->second;
    device::Clock& clock = m_world.device().clock();
    clock.schedule_at(*held.let_go, *held.up_at, [this, virtual_key] {
        auto held = std::find_if(m_keys.begin(), m_keys.end(),
                                 [&](const auto& key) { return key.first == virtual_key; });
        KeyStroke& stroke = std::get<KeyStroke>(m_recorded[*held->second.entry]);
        // The entry's index is read before the slot goes; `stroke` lies in m_recorded and outlives
        // the erase.
        m_keys.erase(held);
        stroke.hold = m_world.device().now() - stroke.at;
        m_world.user().key_up(stroke);
    });
}

bool LiveInput::touch(device::Point point) {
    if (m_finger)
        return false;
    m_finger = Held{};
    device::Clock& clock = m_world.device().clock();
    clock.schedule_at(input_time(), m_world.user().added_taps(), [this, point] {
        device::Device& device = m_world.device();
        m_finger->entry = record(RecordedTap{device.now(), 0, point});
        m_world.user().touch(point);
        m_finger->up_at = device.clock().take_place();
        if (m_finger->hold)
            m_finger->let_go = device.now() + *m_finger->hold;
        if (m_finger->let_go)
            lift_finger();
    });
    return true;
}

bool LiveInput::tap(device::Point point, device::TimeMs hold) {
    if (!touch(point))
        return false;
    m_finger->hold = hold;
    return true;
}

void LiveInput::lift() {
    if (!m_finger || m_finger->let_go || m_finger->hold)
        return;
    m_finger->let_go = input_time();
    if (m_finger->up_at)
        lift_finger();
}

void LiveInput::lift_finger() {
    device::Clock& clock = m_world.device().clock();
    clock.schedule_at(*m_finger->let_go, *m_finger->up_at, [this] {
        RecordedTap& tap = std::get<RecordedTap>(m_recorded[*m_finger->entry]);
        // Frees the slot before the world hears of the lift; `tap` refers to the recording, not to
        // the slot.
        m_finger.reset();
        tap.hold = m_world.device().now() - tap.at;
        m_world.user().lift(tap.point);
    });
}

void LiveInput::finish() {
    // A keypad key still set stays without a hold: held to the end.
    const device::TimeMs beyond = m_world.device().now() + 1;
    for (const auto& [virtual_key, held] : m_keys) {
        // A press the device never took has no entry, so there is nothing to correct. For one
        // taken at 4000 in a run that ends at 9000, the hold becomes 5001.
        if (held.entry) {
            KeyStroke& stroke = std::get<KeyStroke>(m_recorded[*held.entry]);
            stroke.hold = beyond - stroke.at;
        }
    }
    if (m_finger && m_finger->entry) {
        RecordedTap& tap = std::get<RecordedTap>(m_recorded[*m_finger->entry]);
        tap.hold = beyond - tap.at;
    }
}

} // namespace emulator
