#include "LiveDesk.h"

namespace emulator {

namespace {

// The world event the trace holds where the run ended.
std::string_view noted_as(RunEnding ending) {
    switch (ending) {
    case RunEnding::WindowClosed:
        return "window_closed";
    case RunEnding::DisplayLost:
        return "display_lost";
    case RunEnding::MonitorQuit:
        return "monitor_quit";
    case RunEnding::Interrupted:
        return "interrupted";
    }
    return "window_closed";
}

} // namespace

void LiveDesk::set_paused(bool paused) {
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (paused)
        m_session.device().clock().pause();
    else
        m_session.device().clock().resume();
    pause_changed();
}

// The clock goes on, so that the end comes at once, paused or not.
void LiveDesk::end_run(RunEnding ending) {
    if (m_ending)
        return;
    m_ending = ending;
    set_paused(false);
    m_input.now([this, ending] {
        device::Device& device = m_session.device();
        m_closed_at = device.now();
        device.note(noted_as(ending));
        device.set_time_limit(device.now());
    });
}

} // namespace emulator
