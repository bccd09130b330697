/*
 * Parses a scenario, runs it in virtual time and returns the session together with its recorder,
 * so that tests can inspect both afterwards.
 */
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
        // The failure is noted and an empty scenario runs instead, so callers still get a usable
        // session.
        ADD_FAILURE() << error.message;
        scenario = emulator::Scenario{};
    }
    ScenarioRun run;
    run.session = std::make_unique<emulator::Session>(*scenario, device::ClockMode::Virtual,
                                                      &stand_in_font());
    run.recorder = std::make_unique<TraceRecorder>();
    // Attached before start() so that the earliest entries are recorded too.
    run.session->add_sink(run.recorder.get());
    run.session->start();
    before_start(run.session->world());
    run.result = run.session->run();
    return run;
}

} // namespace testing_support
