// A program of a test's own on the framework, in place of the system: its start-up runs
// what the test gives it. Linked into a test instead of the system.
#pragma once

#include "ScenarioRun.h"

#include <afxwin.h>

#include <functional>
#include <string>

namespace testing_support {

class TestApp : public CWinApp {
public:
    std::function<void(TestApp&)> body;

    BOOL InitInstance() override;
};

// Runs the scenario with the test program, whose start-up runs `body`.
ScenarioRun run_app(const std::string& scenario, std::function<void(TestApp&)> body);

} // namespace testing_support
