#pragma once

#include "Screenshots.h"
#include "World.h"

#include "device/Bitmap.h"
#include "device/Device.h"
#include "platform/host/SystemHost.h"
#include "trace/Trace.h"

namespace emulator {

// One run of the system: the device and the world around it built from a scenario, the sinks
// that see its trace, the run, and then the screen and the state as they are. The command
// line, the test runner, the live window, the benchmarks, the fuzz targets and the tests all
// drive a run through it.
class Session {
public:
    // Nothing has happened on the device yet, so that sinks can be added before the start.
    // `face` draws the screen's text and outlives the session.
    Session(const Scenario& scenario, device::ClockMode mode, const device::FontFace* face);

    // The sink sees every entry from then on; it outlives the run.
    void add_sink(trace::TraceSink* sink);
    // Installs the programs, starts what runs at boot and schedules the world's actions;
    // `run` does it unless done before.
    void start();
    // Runs the system until it exits or the time limit is reached, then finishes the world.
    platform::SystemRun run();

    // The screen as it is now.
    device::Bitmap screen();
    // Writes the screen as it is now, as the scenario's screenshots are written.
    bool take_screenshot(const std::string& file) { return m_screenshots.take(file); }
    // Beside each screenshot, where the system's windows are on it.
    void write_layouts() { m_screenshots.write_layouts(); }
    // The screenshots written, and what went wrong.
    const std::vector<std::string>& screenshots_written() const { return m_screenshots.written(); }
    const std::vector<std::string>& screenshot_errors() const { return m_screenshots.errors(); }
    device::TimeMs now() { return m_world.device().now(); }

    // What is probably a mistake of the scenario but not an error, in the order it came.
    const std::vector<std::string>& warnings() const { return m_world.warnings(); }

    World& world() { return m_world; }
    device::Device& device() { return m_world.device(); }

private:
    World m_world;
    Screenshots m_screenshots;
    bool m_started = false;
};

} // namespace emulator
