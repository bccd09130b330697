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
    if (!advance_to(m_queue.begin()->first.first))
        return true;
    auto node = m_queue.extract(m_queue.begin());
    m_in_action = true;
    node.mapped()();
    m_in_action = false;
    return true;
}

bool Clock::advance_to(TimeMs when) {
    if (when <= m_now)
        return true;
    if (m_on_time_moving)
        m_on_time_moving();
    if (m_mode == ClockMode::RealTime) {
        if (m_wall_wait)
            m_wall_wait(when);
        else
            std::this_thread::sleep_until(wall_time_of(when));
        if (!m_queue.empty() && m_queue.begin()->first.first < when) {
            m_now = std::max(m_now, m_queue.begin()->first.first);
            return false;
        }
    }
    m_now = when;
    return true;
}

TimeMs Clock::wall_now() const {
    auto since = std::chrono::steady_clock::now() - m_wall_start;
    return since.count() < 0
               ? 0
               : static_cast<TimeMs>(
                     std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

} // namespace device
