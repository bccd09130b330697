#include "Clock.h"

#include <algorithm>
#include <thread>

namespace device {

Clock::Clock(ClockMode mode) : m_mode(mode), m_wall_start(std::chrono::steady_clock::now()) {}

Clock::EventId Clock::schedule_at(TimeMs when, Action action) {
    EventId id = m_next_id++;
    m_queue.emplace(std::pair{std::max(when, m_now), id}, std::move(action));
    return id;
}

void Clock::cancel(EventId id) {
    std::erase_if(m_queue, [id](const auto& entry) { return entry.first.second == id; });
}

bool Clock::run_next(TimeMs limit) {
    if (m_queue.empty() || m_queue.begin()->first.first > limit)
        return false;
    auto node = m_queue.extract(m_queue.begin());
    advance_to(node.key().first);
    m_in_action = true;
    node.mapped()();
    m_in_action = false;
    return true;
}

void Clock::advance_to(TimeMs when) {
    if (when <= m_now)
        return;
    if (m_on_time_moving)
        m_on_time_moving();
    if (m_mode == ClockMode::RealTime)
        wait_for_wall_clock(when);
    m_now = when;
}

void Clock::wait_for_wall_clock(TimeMs when) const {
    std::this_thread::sleep_until(m_wall_start + std::chrono::milliseconds(when));
}

} // namespace device
