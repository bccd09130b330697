/*
 * Takes messages out of the queues and keeps the timers sorted by firing time. Each take from a
 * queue, or of the quit request, lowers the shared count that has_waiting() reads, and each
 * addition must raise it. Timers stay outside that count and rely on their order alone: the front
 * one is the next due.
 */
#include "MessageQueue.h"

#include <algorithm>

namespace device {

namespace {

template <typename T> std::optional<T> take_front(std::deque<T>& queue, std::size_t& waiting) {
    if (queue.empty())
        return std::nullopt;
    T item = queue.front();
    queue.pop_front();
    --waiting;
    return item;
}

} // namespace

std::optional<Message> MessageQueue::take_sent() {
    return take_front(m_sent, m_waiting);
}

std::optional<Message> MessageQueue::take_posted() {
    return take_front(m_posted, m_waiting);
}

std::optional<InputEvent> MessageQueue::take_input() {
    return take_front(m_input, m_waiting);
}

void MessageQueue::post_quit(std::int64_t exit_code) {
    // A second request before the first is taken replaces the exit code but is not counted again.
    if (!m_quit)
        ++m_waiting;
    m_quit = exit_code;
}

std::optional<Message> MessageQueue::take_quit() {
    if (!m_quit)
        return std::nullopt;
    Message quit{0, MessageId::Quit, static_cast<std::uint64_t>(*m_quit), 0};
    m_quit.reset();
    --m_waiting;
    return quit;
}

void MessageQueue::set_timer(WindowHandle window, std::uint64_t id, TimeMs period, TimeMs now) {
    // Setting a timer that exists replaces it, which keeps window and id unique in the list.
    kill_timer(window, id);
    insert_in_order(Timer{window, id, period, now + period, m_next_order++});
}

bool MessageQueue::kill_timer(WindowHandle window, std::uint64_t id) {
    return std::erase_if(m_timers, [window, id](const Timer& timer) {
               return timer.window == window && timer.id == id;
           }) == 1;
}

void MessageQueue::kill_timers_of(WindowHandle window) {
    std::erase_if(m_timers, [window](const Timer& timer) { return timer.window == window; });
}

void MessageQueue::insert_in_order(const Timer& timer) {
    auto place = std::find_if(m_timers.begin(), m_timers.end(),
                              [&timer](const Timer& other) { return timer.fires_before(other); });
    m_timers.insert(place, timer);
}

// Needs two timers, the second already known to fire before the first, so the search starts at the
// third. Due times 110, 105, 108, 120 become 105, 108, 110, 120.
void MessageQueue::move_first_back() {
    auto later = std::find_if(m_timers.begin() + 2, m_timers.end(), [this](const Timer& other) {
        return m_timers.front().fires_before(other);
    });
    std::rotate(m_timers.begin(), m_timers.begin() + 1, later);
}

} // namespace device
