#pragma once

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
    device::TimeMs now() { return m_world.device().now(); }

    World& world() { return m_world; }
    device::Device& device() { return m_world.device(); }

private:
    World m_world;
    bool m_started = false;
};

} // namespace emulator
