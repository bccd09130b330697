#pragma once

#include "Time.h"
#include "Window.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>

namespace device {

// Message numbers the device itself generates.
namespace MessageId {
inline constexpr std::uint32_t Timer = 0x0113;
} // namespace MessageId

struct Message {
    WindowHandle window = 0;
    std::uint32_t id = 0;
    std::uint64_t wparam = 0;
    std::int64_t lparam = 0;
};

// The message queue of the system's thread: posted messages first come, first served,
// then window timers, each generating one WM_TIMER when due however late it is.
class MessageQueue {
public:
    void post(Message message) { m_posted.push_back(message); }
    std::optional<Message> take_posted();

    void set_timer(WindowHandle window, std::uint64_t id, TimeMs period, TimeMs now);
    bool kill_timer(WindowHandle window, std::uint64_t id);
    // The timer due soonest, if any is due at `now`; it is rearmed for its next period.
    std::optional<Message> take_due_timer(TimeMs now);
    TimeMs next_timer_due() const;

private:
    struct Timer {
        TimeMs period;
        TimeMs due;
        std::uint64_t order; // equal due times fire in the order the timers were set
    };

    std::deque<Message> m_posted;
    std::map<std::pair<WindowHandle, std::uint64_t>, Timer> m_timers;
    std::uint64_t m_next_order = 0;
};

} // namespace device
