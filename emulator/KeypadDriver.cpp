/*
 * Plays a scenario's key presses and data changes on one named device event. The constructor
 * creates the event and hands each entry to the device's clock; when its time comes, press or
 * change_data puts the data word on the event and notes it on the device. key_down and key_up act
 * on the same event directly.
 */
#include "KeypadDriver.h"

#include "device/Text.h"

namespace emulator {

KeypadDriver::KeypadDriver(device::Device& device, const KeypadSetup& setup) : m_device(device) {
    m_event = device.create_event(kKeypadEventName, setup.reset_mode, setup.initially_set).event;
    device.note(
        "event_created",
        {{"owner", trace::Value::string("keypad driver")},
         {"name", trace::Value::string(device::to_utf8(kKeypadEventName))},
         {"manual_reset", trace::Value::boolean(setup.reset_mode == device::ResetMode::Manual)},
         {"set", trace::Value::boolean(setup.initially_set)}});
    // Each callback copies its entry but holds this, so setup may go after construction while the
    // driver must outlive what it scheduled.
    for (const KeyPress& key : setup.presses)
        device.clock().schedule_at(key.at, [this, key] { press(key); });
    for (const KeypadDataChange& change : setup.data_changes)
        device.clock().schedule_at(change.at, [this, change] { change_data(change); });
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

void KeypadDriver::key_down(std::uint32_t data) {
    // The data word goes on before the set, so that a waiter woken by it finds this key's data.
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
