// The device at the desk, running in real time: the user's input put on the device's clock
// as it comes and recorded, a pause, and the run ended by the user. The window and the
// monitor both drive it; input from outside the device's thread (the monitor) is taken in
// the device's waits for the wall clock, on the device's thread.
#pragma once

#include "LiveInput.h"
#include "Session.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

// How the user ended the run before its time limit.
enum class RunEnding { WindowClosed, DisplayLost, MonitorQuit, Interrupted };

class LiveDesk {
public:
    explicit LiveDesk(Session& session) : m_session(session), m_input(session.world()) {}
    virtual ~LiveDesk() = default;
    LiveDesk(const LiveDesk&) = delete;
    LiveDesk& operator=(const LiveDesk&) = delete;

    Session& session() { return m_session; }
    LiveInput& input() { return m_input; }

    // The device's clock stands still while paused; input given meanwhile comes at the device
    // time of the pause.
    void set_paused(bool paused);
    bool paused() const { return m_paused; }
    // Ends the run at the present device time, as a time limit would; the first ending counts.
    void end_run(RunEnding ending);

    // The run is over: the input still held is recorded as held beyond the end.
    virtual void finish() { m_input.finish(); }
    // When and how the user ended the run, if they did.
    std::optional<device::TimeMs> closed_at() const { return m_closed_at; }
    std::optional<RunEnding> ending() const { return m_ending; }
    // What went away, where the window's display did: the run ended there, or at its end.
    virtual std::optional<std::string> display_lost() const { return std::nullopt; }
    const std::vector<RecordedInput>& recorded() const { return m_input.recorded(); }

    // `take` runs on the device's thread at each turn of a wait for the wall clock; `wake`,
    // from any thread, makes the wait in progress take a turn now.
    void take_outside_input_with(std::function<void()> take) { m_take_outside = std::move(take); }
    virtual void wake() = 0;

protected:
    void take_outside_input() {
        if (m_take_outside)
            m_take_outside();
    }
    // The pause changed; what shows it follows.
    virtual void pause_changed() {}

private:
    Session& m_session;
    LiveInput m_input;
    bool m_paused = false;
    std::optional<device::TimeMs> m_closed_at;
    std::optional<RunEnding> m_ending;
    std::function<void()> m_take_outside;
};

} // namespace emulator
