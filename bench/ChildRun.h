// A command a benchmark runs as a process of its own, with its output in /dev/null.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    double wall_s = 0;
    double cpu_s = 0; // its own and that of the processes it waited for
    long peak_kib = 0;
    int status = -1; // its exit status; -1 when a signal ended it
};

struct ChildPlace {
    int core = -1;           // the one core it runs on; -1 for any
    bool errors_too = false; // its standard error to /dev/null as well
};

// Runs args[0] with the arguments after it and waits for it.
ChildRun run_child(const std::vector<std::string>& args, ChildPlace place = {});

} // namespace bench
