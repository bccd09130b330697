// The monitor's lines on their way from the thread that reads them to the device's thread,
// which runs them between its events and answers each.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace emulator::monitor {

// A line to run, and where its one answer goes.
class Request {
public:
    // `deliver`, if given, sees the answer on the thread that gives it, before the asker does.
    // `refusal`, if given, is the answer, whatever the line.
    Request(std::string line, std::function<void(const std::string&)> deliver,
            std::optional<std::string> refusal = std::nullopt)
        : m_line(std::move(line)), m_deliver(std::move(deliver)), m_refusal(std::move(refusal)) {}

    const std::string& line() const { return m_line; }
    const std::optional<std::string>& refusal() const { return m_refusal; }
    void answer(const std::string& text);
    std::future<std::string> answered() { return m_answer.get_future(); }

private:
    std::string m_line;
    std::function<void(const std::string&)> m_deliver;
    std::optional<std::string> m_refusal;
    std::promise<std::string> m_answer;
};

class Inbox {
public:
    // From any thread; `wake` is called once a request waits.
    void set_wake(std::function<void()> wake) { m_wake = std::move(wake); }
    // From any thread: the request waits for the device's thread, or, once the inbox is
    // closed, is answered at once.
    void submit(std::shared_ptr<Request> request);
    // On the device's thread: what waits, in the order it came.
    std::vector<std::shared_ptr<Request>> take();
    // The run is over: what waits and what comes later is answered with an error.
    void close();

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Request>> m_waiting;
    bool m_closed = false;
    std::function<void()> m_wake;
};

// The answer to a line that came when the run was over.
inline constexpr char kRunOver[] = "error: the run is over";

} // namespace emulator::monitor
