#include "PowerOffHandler.h"

#include "Hex.h"

namespace emulator {

namespace {

inline constexpr std::uint32_t kSwitchOff = 1;

} // namespace

PowerOffHandler::PowerOffHandler(device::Device& device) : m_device(device) {
    m_event = device.create_event(kPowerOffEventName, device::ResetMode::Manual, false).event;
    // The handler runs on a thread of its own: it wakes when the system next lets time pass.
    m_event->set_waiter([this] { m_device.clock().schedule_in(0, [this] { handle(); }); });
    device.note("power-off handler created its event", {"manual reset", "not set"});
}

PowerOffHandler::~PowerOffHandler() {
    m_event->set_waiter(nullptr);
}

void PowerOffHandler::handle() {
    if (!m_event->is_signalled())
        return;
    std::uint32_t data = m_event->data();
    m_event->reset();
    if (data != kSwitchOff) {
        m_device.note("power-off handler ignored a request", {"data " + hex32(data)});
        return;
    }
    m_device.note("power-off handler: switch-off requested", {"data 1"});
    if (m_device.screen_on()) {
        m_device.set_screen_on(false);
        m_device.note("screen switched off", {});
    }
}

} // namespace emulator
