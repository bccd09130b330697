#include "ScenarioRun.h"

#include "ScenarioParser.h"

#include <gtest/gtest.h>

namespace testing_support {

ScenarioRun run_scenario(const std::string& toml) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(toml, "test scenario", &error);
    if (!scenario) {
        ADD_FAILURE() << error.message;
        scenario = emulator::Scenario{};
    }
    ScenarioRun run;
    run.world = std::make_unique<emulator::World>(*scenario, device::ClockMode::Virtual);
    run.result = platform::run_system(run.world->device(), platform::system_resource_image());
    return run;
}

} // namespace testing_support
