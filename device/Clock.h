#pragma once

#include "Time.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace device {

enum class ClockMode { Virtual, RealTime };

// The device's one clock: an ordered queue of timed events. Blocking calls advance
// time straight to the next due event (virtual mode) or wait for the wall clock to
// reach it (real-time mode); nothing polls.
class Clock {
public:
    using Action = std::function<void()>;
    using EventId = std::uint64_t;

    explicit Clock(ClockMode mode = ClockMode::Virtual);

    TimeMs now() const { return m_now; }
    ClockMode mode() const { return m_mode; }

    EventId schedule_at(TimeMs when, Action action);
    EventId schedule_in(TimeMs delay, Action action) {
        return schedule_at(m_now + delay, std::move(action));
    }
    void cancel(EventId id);

    // True while a scheduled event runs: the world acts, not the system's thread.
    bool in_action() const { return m_in_action; }

    // Runs the earliest event if it is due at or before `limit`; returns false when none is.
    bool run_next(TimeMs limit);
    // Moves time forward to `when` without running anything; earlier events must have run.
    void advance_to(TimeMs when);
    // Called whenever time is about to move on (before a real-time wait begins).
    void set_on_time_moving(std::function<void()> observer) {
        m_on_time_moving = std::move(observer);
    }

private:
    void wait_for_wall_clock(TimeMs when) const;

    ClockMode m_mode;
    TimeMs m_now = 0;
    bool m_in_action = false;
    EventId m_next_id = 1;
    // Keyed by due time, then by scheduling order, so equal times run first come, first served.
    std::map<std::pair<TimeMs, EventId>, Action> m_queue;
    std::chrono::steady_clock::time_point m_wall_start;
    std::function<void()> m_on_time_moving;
};

} // namespace device
