// A program of a test's own on the framework, in place of the system: its start-up runs
// what the test gives it. Linked into a test instead of the system.
#pragma once

#include <afxwin.h>

#include <functional>

namespace testing_support {

class TestApp : public CWinApp {
public:
    std::function<void(TestApp&)> body;

    BOOL InitInstance() override;
};

// The program's one application object.
TestApp& test_app();

} // namespace testing_support
