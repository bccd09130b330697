// The test's own program run to its end on the back end the test is built for: on a fresh
// device in virtual time, or in this process over the real Windows API. Nothing acts on it
// from outside, so its body ends every dialog it opens. Times differ between the two: a
// portable table leaves them out.
#pragma once

#include "TestApp.h"
#include "TraceRecorder.h"

#include <functional>
#include <vector>

namespace testing_support {

struct ProgramRun {
    std::vector<Recorded> entries;
    int exit_code = 0;

    const std::vector<Recorded>& trace() const { return entries; }
};

ProgramRun run_program(std::function<void(TestApp&)> body);

} // namespace testing_support
