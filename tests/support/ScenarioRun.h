#pragma once

#include "World.h"

#include "platform/host/SystemHost.h"

#include <memory>
#include <string>

namespace testing_support {

// The system run end to end on a fresh device, in virtual time, from a scenario text.
struct ScenarioRun {
    std::unique_ptr<emulator::World> world;
    platform::SystemRun result;

    device::Device& device() { return world->device(); }
    const std::vector<device::TraceEntry>& trace() { return device().trace().entries(); }
};

ScenarioRun run_scenario(const std::string& toml);

} // namespace testing_support
