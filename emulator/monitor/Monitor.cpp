/*
 * Connects the listener's lines to the executor through the inbox.
 */
#include "Monitor.h"

namespace emulator::monitor {

Monitor::Monitor(std::string place, LiveDesk& desk, const ValueText& values,
                 std::function<void(const std::string&)> console)
    : m_desk(desk), m_executor(desk, values), m_listener(std::move(place), m_inbox, console) {}

Monitor::~Monitor() {
    stop();
}

bool Monitor::start(std::string* error) {
    // Both hooks are in place before the listener starts, so the first line already finds someone
    // to take it.
    m_inbox.set_wake([this] { m_desk.wake(); });
    m_desk.take_outside_input_with([this] {
        for (const auto& request : m_inbox.take())
            request->answer(request->refusal() ? *request->refusal()
                                               : m_executor.run(request->line()));
    });
    return m_listener.start(error);
}

void Monitor::stop() {
    // The desk drops its function first, as that one uses this object.
    m_desk.take_outside_input_with({});
    m_inbox.close();
    m_listener.stop();
}

} // namespace emulator::monitor
