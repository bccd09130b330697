#include "ScenarioRun.h"

#include "ScenarioParser.h"
#include "StandInFont.h"

#include <gtest/gtest.h>

namespace testing_support {

ScenarioRun run_scenario(const std::string& toml) {
    return run_scenario(toml, [](emulator::World&) {});
}

ScenarioRun run_scenario(const std::string& toml,
                         const std::function<void(emulator::World&)>& before_start) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(toml, "test scenario", &error);
    if (!scenario) {
        ADD_FAILURE() << error.message;
        scenario = emulator::Scenario{};
    }
    ScenarioRun run;
    run.world =
        std::make_unique<emulator::World>(*scenario, device::ClockMode::Virtual, &stand_in_font());
    run.recorder = std::make_unique<TraceRecorder>();
    run.device().trace().add_sink(run.recorder.get());
    run.world->start();
    before_start(*run.world);
    run.result = platform::run_system(run.world->device(), platform::system_resource_image());
    return run;
}

} // namespace testing_support
