/*
 * Forks a child that redirects its output and becomes the command, while the parent waits and
 * turns the kernel's usage record into the result.
 */
#include "ChildRun.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace bench {

namespace {

double seconds_of(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

[[noreturn]] void become(const std::vector<std::string>& args, ChildPlace place) {
    if (place.core >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(place.core, &one);
        // The core mask is kept across execv, so the command itself runs pinned.
        sched_setaffinity(0, sizeof one, &one);
    }
    std::FILE* null = std::freopen("/dev/null", "w", stdout);
    if (place.errors_too)
        null = std::freopen("/dev/null", "w", stderr);
    (void)null;
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
}

} // namespace

ChildRun run_child(const std::vector<std::string>& args, ChildPlace place) {
    // Text still buffered would be copied by fork, and the child's freopen would write it a second
    // time.
    std::fflush(stdout);
    auto started = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0)
        become(args, place);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    ChildRun run;
    run.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.cpu_s = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
    run.peak_kib = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace bench
