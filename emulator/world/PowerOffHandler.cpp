/*
 * Owns the power-off event and answers when it is set. Setting it does not run the handler at once
 * but schedules it on the device's clock with no delay; the handler then reads the event's data,
 * resets the event and acts on the data.
 */
#include "PowerOffHandler.h"

#include "device/Text.h"

namespace emulator {

namespace {

inline constexpr std::uint32_t kSwitchOff = 1;

} // namespace

PowerOffHandler::PowerOffHandler(device::Device& device) : m_device(device) {
    m_event = device.create_event(kPowerOffEventName, device::ResetMode::Manual, false).event;
    // The handler runs on a thread of its own: it wakes when the system next lets time pass.
    m_event->set_waiter([this] { m_device.clock().schedule_in(0, [this] { handle(); }); });
    device.note("event_created",
                {{"owner", trace::Value::string("power-off handler")},
                 {"name", trace::Value::string(device::to_utf8(kPowerOffEventName))},
                 {"manual_reset", trace::Value::boolean(true)},
                 {"set", trace::Value::boolean(false)}});
}

PowerOffHandler::~PowerOffHandler() {
    // The waiter holds `this`, and the event is shared and may outlive the handler.
    m_event->set_waiter(nullptr);
}

void PowerOffHandler::handle() {
    // The event may have been reset between the wake-up and this call.
    if (!m_event->is_signalled())
        return;
    std::uint32_t data = m_event->data();
    // The event is manual, so it stays set until this line. Resetting before the data is judged
    // clears ignored requests too.
    m_event->reset();
    if (data != kSwitchOff) {
        m_device.note("power_off_ignored",
                      {{"data", trace::Value::number(data, trace::Base::Hex8)}});
        return;
    }
    m_device.note("power_off_requested", {{"data", trace::Value::number(data, trace::Base::Hex8)}});
    // With the screen already off, the request is noted but no second switch-off is.
    if (m_device.screen_on()) {
        m_device.set_screen_on(false);
        m_device.note("screen_switched_off");
    }
}

} // namespace emulator
