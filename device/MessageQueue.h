#pragma once

#include "Geometry.h"
#include "Time.h"
#include "Window.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace device {

// Keyboard and pointer input on its way to the system's thread. Which window it is for
// is settled when the thread takes it, as the platform does.
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerUp };
    Kind kind = Kind::KeyDown;
    std::uint32_t key = 0;
    std::uint32_t scan_code = 0;
    bool extended = false;
    Point point;
    TimeMs time = 0;
};

// The message queue of the system's thread, in the platform's order: messages sent from
// outside the thread, posted messages, input, the quit request, and last the window
// timers, each generating one WM_TIMER when due however late it is.
class MessageQueue {
public:
    void send_from_outside(Message message) {
        m_sent.push_back(message);
        ++m_waiting;
    }
    std::optional<Message> take_sent();

    void post(Message message) {
        m_posted.push_back(message);
        ++m_waiting;
    }
    std::optional<Message> take_posted();

    void post_input(InputEvent event) {
        m_input.push_back(event);
        ++m_waiting;
    }
    std::optional<InputEvent> take_input();

    void post_quit(std::int64_t exit_code);
    std::optional<Message> take_quit();

    void set_timer(WindowHandle window, std::uint64_t id, TimeMs period, TimeMs now);
    bool kill_timer(WindowHandle window, std::uint64_t id);
    void kill_timers_of(WindowHandle window);
    // The timer due soonest, if any is due at `now`; it is rearmed for its next period.
    std::optional<Message> take_due_timer(TimeMs now) {
        if (m_timers.empty() || m_timers.front().due > now)
            return std::nullopt;
        Timer& first = m_timers.front();
        Message message{first.window, MessageId::Timer, first.id, 0};
        first.due = now + first.period;
        if (m_timers.size() > 1 && !first.fires_before(m_timers[1]))
            move_first_back();
        return message;
    }
    TimeMs next_timer_due() const { return m_timers.empty() ? kForever : m_timers.front().due; }

    // Anything but the timers: sent or posted messages, input or the quit request.
    bool has_waiting() const { return m_waiting != 0; }

private:
    struct Timer {
        WindowHandle window;
        std::uint64_t id;
        TimeMs period;
        TimeMs due;
        std::uint64_t order; // equal due times fire in the order the timers were set
        bool fires_before(const Timer& other) const {
            return due < other.due || (due == other.due && order < other.order);
        }
    };

    // Puts the first timer, rearmed, back past those that now fire before it.
    void move_first_back();
    void insert_in_order(const Timer& timer);

    std::deque<Message> m_sent;
    std::deque<Message> m_posted;
    std::deque<InputEvent> m_input;
    std::optional<std::int64_t> m_quit;
    std::size_t m_waiting = 0; // in the queues above, the quit request included
    // In the order they fire: the next due is the first. A thread has a handful of timers.
    std::vector<Timer> m_timers;
    std::uint64_t m_next_order = 0;
};

} // namespace device
