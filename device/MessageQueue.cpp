#include "MessageQueue.h"

namespace device {

std::optional<Message> MessageQueue::take_posted() {
    if (m_posted.empty())
        return std::nullopt;
    Message message = m_posted.front();
    m_posted.pop_front();
    return message;
}

void MessageQueue::set_timer(WindowHandle window, std::uint64_t id, TimeMs period, TimeMs now) {
    m_timers[{window, id}] = Timer{period, now + period, m_next_order++};
}

bool MessageQueue::kill_timer(WindowHandle window, std::uint64_t id) {
    return m_timers.erase({window, id}) == 1;
}

std::optional<Message> MessageQueue::take_due_timer(TimeMs now) {
    auto best = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->second.due > now)
            continue;
        if (best == m_timers.end() || it->second.due < best->second.due ||
            (it->second.due == best->second.due && it->second.order < best->second.order))
            best = it;
    }
    if (best == m_timers.end())
        return std::nullopt;
    best->second.due = now + best->second.period;
    return Message{best->first.first, MessageId::Timer, best->first.second, 0};
}

TimeMs MessageQueue::next_timer_due() const {
    TimeMs next = kForever;
    for (const auto& [key, timer] : m_timers)
        next = std::min(next, timer.due);
    return next;
}

} // namespace device
