#pragma once

#include "Time.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace device {

enum class ClockMode { Virtual, RealTime };

// The device's one clock: an ordered queue of timed events. Blocking calls advance
// time straight to the next due event (virtual mode) or wait for the wall clock to
// reach it (real-time mode); nothing polls.
class Clock {
public:
    using Action = std::function<void()>;
    using EventId = std::uint64_t;
    // A place in the order of the events due at one time. An event scheduled at a place
    // runs after the events scheduled before the place was taken and before those scheduled
    // after it, as if it had been scheduled when the place was taken; events at one place
    // run in the order they were scheduled.
    using Place = std::uint64_t;

    explicit Clock(ClockMode mode = ClockMode::Virtual);

    TimeMs now() const { return m_now; }
    // Where the time is kept, for those who read it on every call.
    const TimeMs* time_source() const { return &m_now; }
    ClockMode mode() const { return m_mode; }

    EventId schedule_at(TimeMs when, Action action);
    EventId schedule_at(TimeMs when, Place place, Action action);
    EventId schedule_in(TimeMs delay, Action action) {
        return schedule_at(m_now + delay, std::move(action));
    }
    void cancel(EventId id);
    Place take_place() { return m_next_id++; }
    // When the earliest event is due; kForever when none is.
    TimeMs next_due() const;

    // True while a scheduled event runs: the world acts, not the system's thread.
    bool in_action() const { return m_in_action; }

    // Runs the earliest event if it is due at or before `limit`; returns false when none is.
    // True also when an event scheduled while time moved on came first: it runs next.
    bool run_next(TimeMs limit) {
        if (m_queue.empty() || std::get<0>(m_queue.begin()->first) > limit)
            return false;
        return run_first();
    }
    // Moves time forward to `when` without running anything; earlier events must have run.
    // False when something scheduled meanwhile (from outside, in real-time mode) is due
    // earlier: time stops there; or due at `when`: time stays where it was, so that the
    // caller runs it first, as it would have had it been scheduled before.
    bool advance_to(TimeMs when) { return when <= m_now || move_to(when); }

    // In real-time mode, what waits for the wall clock to reach a device time: a front end
    // that takes the user's input meanwhile and schedules it as events. It may return
    // early, once something it scheduled is due earlier.
    using WallWait = std::function<void(TimeMs when)>;
    void set_wall_wait(WallWait wait) { m_wall_wait = std::move(wait); }
    // When the wall clock reaches a device time, and the device time the wall clock shows.
    std::chrono::steady_clock::time_point wall_time_of(TimeMs when) const {
        return m_wall_start + std::chrono::milliseconds(when);
    }
    TimeMs wall_now() const;
    // Device time stands still for this long of wall time: a pause.
    void hold(std::chrono::steady_clock::duration duration) { m_wall_start += duration; }
    // A pause as it happens: the wall clock the device reads stands still until resume().
    void pause() { m_paused_at = std::chrono::steady_clock::now(); }
    void resume();
    // Called whenever time is about to move on (before a real-time wait begins).
    void set_on_time_moving(std::function<void()> observer) {
        m_on_time_moving = std::move(observer);
    }

private:
    bool run_first();
    bool move_to(TimeMs when);
    // In real-time mode: false when time must stop short of `when` after all.
    bool wait_for_wall_clock(TimeMs when);

    ClockMode m_mode;
    TimeMs m_now = 0;
    bool m_in_action = false;
    EventId m_next_id = 1;
    // Keyed by due time, then by place and scheduling order, so that equal times run first
    // come, first served, unless a place was taken for an event.
    std::map<std::tuple<TimeMs, Place, EventId>, Action> m_queue;
    std::chrono::steady_clock::time_point m_wall_start;
    std::optional<std::chrono::steady_clock::time_point> m_paused_at;
    std::function<void()> m_on_time_moving;
    WallWait m_wall_wait;
};

} // namespace device
