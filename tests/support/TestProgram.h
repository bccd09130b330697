// The test's own program on the device, in a scenario of the test's.
#pragma once

#include "ScenarioRun.h"
#include "TestApp.h"

#include <functional>
#include <string>

namespace testing_support {

// Runs the scenario with the test program, whose start-up runs `body`.
ScenarioRun run_app(const std::string& scenario, std::function<void(TestApp&)> body);

} // namespace testing_support
