/*
 * Queues requests under a mutex for one thread to take in batches, and answers them with an error
 * once the queue is closed; answers and the wake call are made with the mutex released.
 */
#include "MonitorInbox.h"

#include <utility>

namespace emulator::monitor {

void Request::answer(const std::string& text) {
    if (m_deliver)
        m_deliver(text);
    m_answer.set_value(text);
}

void Inbox::submit(std::shared_ptr<Request> request) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_closed) {
            m_waiting.push_back(std::move(request));
            // The empty pointer tells the code after the lock that the request was queued.
            request.reset();
        }
    }
    if (request)
        request->answer(kRunOver);
    else if (m_wake)
        m_wake();
}

std::vector<std::shared_ptr<Request>> Inbox::take() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_waiting, {});
}

void Inbox::close() {
    std::vector<std::shared_ptr<Request>> waiting;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        waiting = std::exchange(m_waiting, {});
    }
    for (const auto& request : waiting)
        request->answer(kRunOver);
}

} // namespace emulator::monitor
