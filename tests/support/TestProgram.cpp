/*
 * Lends the body to the shared application object for one run, then clears it.
 */
#include "TestProgram.h"

namespace testing_support {

ScenarioRun run_app(const std::string& scenario, std::function<void(TestApp&)> body) {
    test_app().body = std::move(body);
    auto run = run_scenario(scenario);
    test_app().body = nullptr;
    return run;
}

} // namespace testing_support
