/*
 * Hands the calls on to the world::DataEvent that each object owns.
 */
#include "DriverEvent.h"

#include "DataEvent.h"

namespace testing_support {

DriverEvent::DriverEvent(const char16_t* name, bool manual_reset)
    : m_event(std::make_unique<world::DataEvent>()) {
    m_created = m_event->create(reinterpret_cast<const wchar_t*>(name), manual_reset, false);
}

// Defined here because deleting the DataEvent needs its complete type, which the header only
// declares.
DriverEvent::~DriverEvent() = default;

void DriverEvent::set_data(std::uint32_t data) {
    m_event->set_data(data);
}

std::uint32_t DriverEvent::data() const {
    return m_event->data();
}

void DriverEvent::set() {
    m_event->set();
}

} // namespace testing_support
