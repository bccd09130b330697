#include "MessageQueue.h"

namespace device {

namespace {

template <typename T> std::optional<T> take_front(std::deque<T>& queue) {
    if (queue.empty())
        return std::nullopt;
    T item = queue.front();
    queue.pop_front();
    return item;
}

} // namespace

std::optional<Message> MessageQueue::take_sent() {
    return take_front(m_sent);
}

std::optional<Message> MessageQueue::take_posted() {
    return take_front(m_posted);
}

std::optional<InputEvent> MessageQueue::take_input() {
    return take_front(m_input);
}

void MessageQueue::post_quit(std::int64_t exit_code) {
    m_quit = exit_code;
}

std::optional<Message> MessageQueue::take_quit() {
    if (!m_quit)
        return std::nullopt;
    Message quit{0, MessageId::Quit, static_cast<std::uint64_t>(*m_quit), 0};
    m_quit.reset();
    return quit;
}

void MessageQueue::set_timer(WindowHandle window, std::uint64_t id, TimeMs period, TimeMs now) {
    m_timers[{window, id}] = Timer{period, now + period, m_next_order++};
}

bool MessageQueue::kill_timer(WindowHandle window, std::uint64_t id) {
    return m_timers.erase({window, id}) == 1;
}

void MessageQueue::kill_timers_of(WindowHandle window) {
    std::erase_if(m_timers, [window](const auto& entry) { return entry.first.first == window; });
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
