#include "LiveInput.h"

#include <algorithm>

namespace emulator {

LiveInput::LiveInput(World& world, std::function<void()> scheduled)
    : m_world(world), m_scheduled(std::move(scheduled)) {}

// Input comes while the device waits, after all it did at the present device time: it is
// put a millisecond later at the least, where a replay in virtual time puts it too.
void LiveInput::now(std::function<void()> action) {
    device::Clock& clock = m_world.device().clock();
    clock.schedule_at(std::max(clock.wall_now(), clock.now() + 1), std::move(action));
    m_scheduled();
}

void LiveInput::keypad_down(std::uint32_t data) {
    if (!has_keypad() || m_keypad_held)
        return;
    m_keypad_held = KeyPress{};
    now([this, data] {
        m_keypad_held = KeyPress{m_world.device().now(), data, std::nullopt, false};
        m_world.keypad()->key_down(data);
    });
}

void LiveInput::keypad_up() {
    if (!m_keypad_held)
        return;
    now([this] {
        KeyPress press = *m_keypad_held;
        press.hold = m_world.device().now() - press.at;
        m_recorded.push_back(press);
        m_keypad_held.reset();
        m_world.keypad()->key_up();
    });
}

void LiveInput::keypad_press(std::uint32_t data, device::TimeMs hold) {
    if (!has_keypad() || m_keypad_held)
        return;
    m_keypad_held = KeyPress{};
    now([this, data, hold] {
        KeyPress press{m_world.device().now(), data, hold, false};
        m_recorded.push_back(press);
        m_world.keypad()->key_down(data);
        m_world.device().clock().schedule_in(hold, [this] {
            m_keypad_held.reset();
            m_world.keypad()->key_up();
        });
    });
}

void LiveInput::key_down(const NamedKey& key, bool shift) {
    auto held = std::find_if(m_keys_held.begin(), m_keys_held.end(),
                             [&](const KeyStroke& k) { return k.virtual_key == key.virtual_key; });
    if (held != m_keys_held.end())
        return;
    KeyStroke stroke{0, 0, key.virtual_key, key.scan_code, key.extended, shift};
    m_keys_held.push_back(stroke);
    now([this, stroke] {
        auto held = std::find_if(m_keys_held.begin(), m_keys_held.end(), [&](const KeyStroke& k) {
            return k.virtual_key == stroke.virtual_key;
        });
        held->at = m_world.device().now();
        m_world.user().key_down(*held);
    });
}

void LiveInput::key_up(const NamedKey& key) {
    auto held = std::find_if(m_keys_held.begin(), m_keys_held.end(),
                             [&](const KeyStroke& k) { return k.virtual_key == key.virtual_key; });
    if (held == m_keys_held.end())
        return;
    std::uint32_t virtual_key = held->virtual_key;
    now([this, virtual_key] {
        auto held = std::find_if(m_keys_held.begin(), m_keys_held.end(),
                                 [&](const KeyStroke& k) { return k.virtual_key == virtual_key; });
        KeyStroke stroke = *held;
        m_keys_held.erase(held);
        stroke.hold = m_world.device().now() - stroke.at;
        m_recorded.push_back(stroke);
        m_world.user().key_up(stroke);
    });
}

void LiveInput::touch(device::Point point) {
    if (m_finger_down)
        return;
    m_finger_down = RecordedTap{};
    now([this, point] {
        m_finger_down = RecordedTap{m_world.device().now(), 0, point};
        m_world.user().touch(point);
    });
}

void LiveInput::lift() {
    if (!m_finger_down)
        return;
    now([this] {
        RecordedTap tap = *m_finger_down;
        tap.hold = m_world.device().now() - tap.at;
        m_recorded.push_back(tap);
        m_finger_down.reset();
        m_world.user().lift(tap.point);
    });
}

} // namespace emulator
