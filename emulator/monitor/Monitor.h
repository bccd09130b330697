// The monitor of a run in real time: lines from a socket or standard input, run on the
// device at the desk, each answered with one line.
#pragma once

#include "LiveDesk.h"
#include "MonitorExecutor.h"
#include "MonitorInbox.h"
#include "MonitorListener.h"

#include <functional>
#include <string>

namespace emulator::monitor {

class Monitor {
public:
    // `place`: a socket's path, or "-" for standard input, whose answers `console` writes.
    Monitor(std::string place, LiveDesk& desk, const ValueText& values,
            std::function<void(const std::string&)> console);
    ~Monitor();

    // False, with "PLACE: why" in `error`, when the socket cannot be made.
    bool start(std::string* error);
    // The run is over: what comes now is answered so, and the socket is removed.
    void stop();

private:
    LiveDesk& m_desk;
    Executor m_executor;
    Inbox m_inbox;
    Listener m_listener;
};

} // namespace emulator::monitor
