#pragma once

#include "Session.h"
#include "TraceRecorder.h"

#include <functional>
#include <memory>
#include <string>

namespace testing_support {

// The system run end to end on a fresh device, in virtual time, from a scenario text.
struct ScenarioRun {
    std::unique_ptr<emulator::Session> session;
    std::unique_ptr<TraceRecorder> recorder;
    platform::SystemRun result;

    device::Device& device() { return session->device(); }
    const std::vector<Recorded>& trace() const { return recorder->entries(); }
};

ScenarioRun run_scenario(const std::string& toml);
// The same, with something done to the world before the system starts, such as scheduling
// what another program does.
ScenarioRun run_scenario(const std::string& toml,
                         const std::function<void(emulator::World&)>& before_start);

} // namespace testing_support
