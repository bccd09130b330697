#include "KeypadDriver.h"

#include "Hex.h"

namespace emulator {

KeypadDriver::KeypadDriver(device::Device& device, const KeypadSetup& setup) : m_device(device) {
    m_event = device.create_event(kKeypadEventName, setup.reset_mode, setup.initially_set).event;
    device.note("keypad driver created its event",
                {setup.reset_mode == device::ResetMode::Manual ? "manual reset" : "automatic reset",
                 setup.initially_set ? "set" : "not set"});
    for (const KeyPress& key : setup.presses)
        device.clock().schedule_at(key.at, [this, key] { press(key); });
}

void KeypadDriver::press(const KeyPress& key) {
    m_event->set_data(key.data);
    m_event->set();
    m_device.note("key pressed", {hex32(key.data)});
    if (key.hold && m_event->reset_mode() == device::ResetMode::Manual) {
        m_device.clock().schedule_in(*key.hold, [this] {
            m_event->reset();
            m_device.note("key released", {});
        });
    }
}

} // namespace emulator
