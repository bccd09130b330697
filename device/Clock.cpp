#include "Clock.h"

#include <algorithm>
#include <thread>

namespace device {

Clock::Clock(ClockMode mode) : m_mode(mode), m_wall_start(std::chrono::steady_clock::now()) {}

// An event at a place of its own: the place of the moment it was scheduled.
Clock::EventId Clock::schedule_at(TimeMs when, Action action) {
    return schedule_at(when, m_next_id, std::move(action));
}

Clock::EventId Clock::schedule_at(TimeMs when, Place place, Action action) {
    EventId id = m_next_id++;
    m_queue.emplace(std::tuple{std::max(when, m_now), place, id}, std::move(action));
    return id;
}

void Clock::cancel(EventId id) {
    std::erase_if(m_queue, [id](const auto& entry) { return std::get<2>(entry.first) == id; });
}

TimeMs Clock::next_due() const {
    return m_queue.empty() ? kForever : std::get<0>(m_queue.begin()->first);
}

bool Clock::run_first() {
    if (!advance_to(std::get<0>(m_queue.begin()->first)))
        return true;
    auto node = m_queue.extract(m_queue.begin());
    m_in_action = true;
    node.mapped()();
    m_in_action = false;
    return true;
}

// Time moves on to a moment after now.
bool Clock::move_to(TimeMs when) {
    if (m_on_time_moving)
        m_on_time_moving();
    if (m_mode == ClockMode::RealTime && !wait_for_wall_clock(when))
        return false;
    m_now = when;
    return true;
}

bool Clock::wait_for_wall_clock(TimeMs when) {
    EventId first_new = m_next_id;
    if (m_wall_wait)
        m_wall_wait(when);
    else
        std::this_thread::sleep_until(wall_time_of(when));
    // What was due before the wait is due at `when` at the earliest, so what is due
    // earlier came meanwhile, and time stops there.
    if (!m_queue.empty() && std::get<0>(m_queue.begin()->first) < when) {
        m_now = std::max(m_now, std::get<0>(m_queue.begin()->first));
        return false;
    }
    // What came meanwhile due at `when` itself may have to come before what was due
    // then already, or before what the caller does once time is there (a timeout, a
    // timer): time stays short of `when`, and the caller runs the events first.
    for (auto event = m_queue.begin(); event != m_queue.end() && std::get<0>(event->first) == when;
         ++event)
        if (std::get<2>(event->first) >= first_new)
            return false;
    return true;
}

void Clock::resume() {
    if (m_paused_at)
        hold(std::chrono::steady_clock::now() - *m_paused_at);
    m_paused_at.reset();
}

TimeMs Clock::wall_now() const {
    auto since = m_paused_at.value_or(std::chrono::steady_clock::now()) - m_wall_start;
    return since.count() < 0
               ? 0
               : static_cast<TimeMs>(
                     std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

} // namespace device
