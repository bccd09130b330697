// How trelvane-emu ends, for a run and for the test runner alike.
#pragma once

namespace emulator::exit_status {

inline constexpr int kSuccess = 0;
// An output (the timeline, a trace, a screenshot, a report) could not be written, or what a
// run needs (the default font, a display) is not there.
inline constexpr int kOutputFailed = 1;
inline constexpr int kCannotRun = 1;
// Bad usage, or a bad scenario, font or skin file.
inline constexpr int kBadInput = 2;
// An expectation was not met; for the test runner, a scenario failed.
inline constexpr int kExpectationFailed = 3;
// Standard output's reader went away: ended quietly, with the status of a command-line tool
// that the signal of a closed pipe ended (128 + SIGPIPE).
inline constexpr int kReaderGone = 141;

} // namespace emulator::exit_status
