// The test runner's runs of scenarios: in worker processes, copies of this process that each
// run one scenario after another, every one on a device and system of its own, several
// workers at a time; where copies cannot be made, one at a time in the runner itself.
// Standard output and error are captured either way. A run that ends its worker is reported
// as that run's end, and the next run gets a new worker.
#pragma once

#include "FontFile.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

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
    ScenarioRuns(const ScenarioRuns&) = delete;
    ScenarioRuns& operator=(const ScenarioRuns&) = delete;

    // False where copies of this process die as soon as they are made (qemu-arm 7.2's fork).
    bool in_copies() const { return m_in_copies; }
    // How many runs may go on together.
    std::size_t room(std::size_t jobs) const { return m_in_copies ? jobs : 1; }
    std::size_t started() const;

    // Starts the scenario's run; in the runner itself it has ended when this returns. False,
    // with the reason in `error`, when it cannot be started.
    bool start(std::size_t index, const std::string& path, std::string* error);
    // The next run to end; waits for one. Only while `started()` is not 0.
    EndedRun next_ended();

private:
    struct Running;
    struct Worker;

    Worker* idle_worker(std::string* error);
    void end_worker(Worker& worker);

    bool m_in_copies;
    FontShelf m_fonts; // for the runs in the runner itself, and inherited by the workers
    std::vector<std::unique_ptr<Worker>> m_workers;
    std::deque<EndedRun> m_ended;
};

} // namespace emulator
