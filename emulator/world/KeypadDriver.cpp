#include "KeypadDriver.h"

#include "device/Text.h"

#include <algorithm>

namespace emulator {

KeypadDriver::KeypadDriver(device::Device& device, const KeypadSetup& setup) : m_device(device) {
    m_event = device.create_event(kKeypadEventName, setup.reset_mode, setup.initially_set).event;
    device.note(
        "event_created",
        {{"owner", trace::Value::string("keypad driver")},
         {"name", trace::Value::string(device::to_utf8(kKeypadEventName))},
         {"manual_reset", trace::Value::boolean(setup.reset_mode == device::ResetMode::Manual)},
         {"set", trace::Value::boolean(setup.initially_set)}});
    for (const KeyPress& key : setup.presses)
        device.clock().schedule_at(key.at, [this, key] { press(key); });
    m_added_presses = device.clock().take_place();
    for (const KeypadDataChange& change : setup.data_changes)
        device.clock().schedule_at(change.at, [this, change] { change_data(change); });
    m_event->set_wait_observer([this] { wait_returned(); });
}

KeypadDriver::~KeypadDriver() {
    m_event->set_wait_observer(nullptr);
}

void KeypadDriver::press(const KeyPress& key) {
    if (key.pulse) {
        m_event->set_data(key.data);
        m_event->pulse();
        m_device.note("keypad_pulsed",
                      {{"data", trace::Value::number(key.data, trace::Base::Hex8)}});
        return;
    }
    key_down(key.data);
    if (key.hold && m_event->reset_mode() == device::ResetMode::Manual)
        m_device.clock().schedule_in(*key.hold, [this] { key_up(); });
}

// The reset's place is taken where a press of the scenario schedules its end, so that a
// press by hand and the same press replayed from a recording end at the same place.
void KeypadDriver::press_by_hand(std::uint32_t data, std::function<void()> reset) {
    key_down(data);
    m_by_hand = ByHand{m_device.clock().take_place(), false, false, std::move(reset)};
}

void KeypadDriver::let_go(device::TimeMs at) {
    if (!m_by_hand || m_by_hand->let_go)
        return;
    m_by_hand->let_go = true;
    if (m_by_hand->seen)
        reset_by_hand_at(std::max(at, m_device.now()));
}

// The reset comes a millisecond after the wait: at the wait's own time a replay, which
// has it scheduled from the press on, could reset the event before the wait begins.
void KeypadDriver::wait_returned() {
    if (!m_by_hand || m_by_hand->seen)
        return;
    m_by_hand->seen = true;
    if (m_by_hand->let_go)
        reset_by_hand_at(m_device.now() + 1);
}

void KeypadDriver::reset_by_hand_at(device::TimeMs at) {
    m_device.clock().schedule_at(at, m_by_hand->reset_place, [this] {
        std::function<void()> reset = std::move(m_by_hand->reset);
        m_by_hand.reset();
        key_up();
        if (reset)
            reset();
    });
}

void KeypadDriver::key_down(std::uint32_t data) {
    m_event->set_data(data);
    m_event->set();
    m_device.note("keypad_pressed", {{"data", trace::Value::number(data, trace::Base::Hex8)}});
}

void KeypadDriver::key_up() {
    if (m_event->reset_mode() != device::ResetMode::Manual)
        return;
    m_event->reset();
    m_device.note("keypad_released");
}

void KeypadDriver::change_data(const KeypadDataChange& change) {
    m_event->set_data(change.data);
    m_device.note("keypad_data_changed",
                  {{"data", trace::Value::number(change.data, trace::Base::Hex8)}});
}

} // namespace emulator
