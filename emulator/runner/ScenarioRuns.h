// The test runner's runs of scenarios: each in a copy of this process, whose devices and
// system are as fresh as at start-up, several at a time; where copies cannot be made, one
// at a time in the runner itself. Standard output and error are captured either way.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace emulator {

struct EndedRun {
    std::size_t index = 0; // the caller's number for the scenario
    std::string out;
    std::string err;
    int exit_status = 0;
    int signal = 0; // the signal that ended the run, if one did
    double seconds = 0;
};

class ScenarioRuns {
public:
    ScenarioRuns();
    ~ScenarioRuns();

    // False where copies of this process die as soon as they are made (qemu-arm 7.2's fork).
    bool in_copies() const { return m_in_copies; }
    // How many runs may go on together.
    std::size_t room(std::size_t jobs) const { return m_in_copies ? jobs : 1; }
    std::size_t started() const { return m_running.size() + m_ended.size(); }

    // Starts the scenario's run; in the runner itself it has ended when this returns. False,
    // with the reason in `error`, when it cannot be started.
    bool start(std::size_t index, const std::string& path, std::string* error);
    // The next run to end; waits for one. Only while `started()` is not 0.
    EndedRun next_ended();

private:
    struct Running;

    bool m_in_copies;
    std::map<int, std::unique_ptr<Running>> m_running; // by process id
    std::deque<EndedRun> m_ended;
};

} // namespace emulator
