// The device at the desk without a window (--realtime with the monitor): its waits for the
// wall clock sleep until the time comes or outside input wakes them. Ctrl+C (SIGINT) or
// SIGTERM ends the run as the user ending it, with the summary and the recording.
#pragma once

#include "LiveDesk.h"

#include <memory>

namespace emulator {

class RealTimeDesk final : public LiveDesk {
public:
    explicit RealTimeDesk(Session& session);
    ~RealTimeDesk() override;
    // False, with the system's reason in `error`, when the desk cannot be set up.
    bool open(std::string* error);

    void wake() override;
    void wait(device::TimeMs when);

private:
    void drain();

    int m_wake_read = -1;
    int m_wake_write = -1;
    bool m_signals_taken = false;
};

// Takes over the waits of the session's device, which must run in real time; null, with the
// reason in `error`, when it cannot.
std::unique_ptr<RealTimeDesk> open_real_time_desk(Session& session, std::string* error);

} // namespace emulator
