/*
 * Ties a scenario's world, its screenshots and the system's run together: `run` starts the world
 * unless `start` already has, runs the system and then finishes the world.
 */
#include "Session.h"

namespace emulator {

Session::Session(const Scenario& scenario, device::ClockMode mode, const device::FontFace* face)
    : m_world(scenario, mode, face), m_screenshots(m_world.device()) {
    // The lambda holds `this`, so the session must stay at its address while the world can call
    // it.
    m_world.take_screenshots_with(
        [this](const std::string& file) { return m_screenshots.take(file); });
}

void Session::add_sink(trace::TraceSink* sink) {
    m_world.device().trace().add_sink(sink);
}

void Session::start() {
    if (m_started)
        return;
    m_started = true;
    m_world.start();
}

platform::SystemRun Session::run() {
    start();
    platform::SystemRun run =
        platform::run_system(m_world.device(), platform::system_resource_image());
    m_world.finish();
    return run;
}

device::Bitmap Session::screen() {
    return m_world.device().windows().compose_screen();
}

} // namespace emulator
