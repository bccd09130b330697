#include "ProgramRun.h"

#include "SystemEntry.h"
#include "TracedCall.h"

// The linker's name for the start of this image, which is its module handle.
extern "C" char __ImageBase;

namespace testing_support {

ProgramRun run_program(std::function<void(TestApp&)> body) {
    static TraceRecorder recorder;
    static const bool listening = (platform::program_trace().add_sink(&recorder), true);
    (void)listening;
    test_app().body = std::move(body);
    int exit_code = platform::run_system(&__ImageBase);
    test_app().body = nullptr;
    return {recorder.take(), exit_code};
}

} // namespace testing_support
