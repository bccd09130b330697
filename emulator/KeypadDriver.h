#pragma once

#include "Scenario.h"

#include "device/Device.h"

#include <memory>

namespace emulator {

inline constexpr char16_t kKeypadEventName[] = u"__QZ_KEYPAD_EVENT__";

// The keypad driver: owns the named keypad event and, for each key, attaches the key's
// data word and sets the event, resetting a manual event when the key is let go, or pulses
// it. It may also change the data word alone.
class KeypadDriver {
public:
    KeypadDriver(device::Device& device, const KeypadSetup& setup);

    // A key held down for as long as the user holds it: the data is attached and the event
    // set; a manual event is reset when the key comes up.
    void key_down(std::uint32_t data);
    void key_up();

private:
    void press(const KeyPress& key);
    void change_data(const KeypadDataChange& change);

    device::Device& m_device;
    std::shared_ptr<device::Event> m_event;
};

} // namespace emulator
