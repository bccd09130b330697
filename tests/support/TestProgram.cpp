#include "TestProgram.h"

namespace testing_support {

namespace {

TestApp theTestApp;

} // namespace

BOOL TestApp::InitInstance() {
    if (body)
        body(*this);
    return FALSE;
}

ScenarioRun run_app(const std::string& scenario, std::function<void(TestApp&)> body) {
    theTestApp.body = std::move(body);
    auto run = run_scenario(scenario);
    theTestApp.body = nullptr;
    return run;
}

} // namespace testing_support
