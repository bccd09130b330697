/*
 * Runs the body in an empty scenario and keeps only the trace and exit code, so the device is gone
 * afterwards.
 */
#include "ProgramRun.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

namespace testing_support {

ProgramRun run_program(std::function<void(TestApp&)> body) {
    auto run = run_app("", std::move(body));
    EXPECT_EQ(run.result.outcome, platform::RunOutcome::Exited)
        << "the program did not end before the time limit";
    return {run.trace(), run.result.exit_code};
}

} // namespace testing_support
