#include "ScenarioRuns.h"

#include "ExitStatus.h"
#include "Options.h"
#include "ScenarioRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace emulator {

namespace {

using Clock = std::chrono::steady_clock;

// A temporary file, already unlinked, that a run writes its standard output or error to.
class CapturedOutput {
public:
    CapturedOutput() {
        std::string name =
            (std::filesystem::temp_directory_path() / "trelvane-test-XXXXXX").string();
        m_fd = mkstemp(name.data());
        if (m_fd >= 0)
            unlink(name.c_str());
    }
    ~CapturedOutput() {
        if (m_fd >= 0)
            close(m_fd);
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    bool ok() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    std::string text() const {
        std::string text;
        char buffer[65536];
        ssize_t got;
        off_t at = 0;
        while ((got = pread(m_fd, buffer, sizeof buffer, at)) > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
            at += got;
        }
        return text;
    }

private:
    int m_fd = -1;
};

// A scenario runs with its timeline as the story only.
Options options_for(const std::string& path) {
    Options options;
    options.scenario_path = path;
    options.filter.quiet = true;
    return options;
}

// What this process has buffered goes out before a copy is made or the output is taken
// elsewhere, so that it is written once, where it belongs.
void flush_all() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

// Whether copies of this process can run the scenarios: under some user-mode emulators a
// copy dies as soon as it is made.
bool copies_work() {
    flush_all();
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace

struct ScenarioRuns::Running {
    std::size_t index;
    CapturedOutput out;
    CapturedOutput err;
    Clock::time_point started = Clock::now();

    explicit Running(std::size_t i) : index(i) {}

    // Runs the scenario with this process's standard output and error going to the captures.
    int run(const std::string& path) {
        flush_all();
        dup2(out.fd(), STDOUT_FILENO);
        dup2(err.fd(), STDERR_FILENO);
        int status = run_scenario(options_for(path));
        flush_all();
        return status;
    }

    EndedRun ended(int exit_status, int signal) const {
        return {index,      out.text(),
                err.text(), exit_status,
                signal,     std::chrono::duration<double>(Clock::now() - started).count()};
    }
};

ScenarioRuns::ScenarioRuns() : m_in_copies(copies_work()) {}

ScenarioRuns::~ScenarioRuns() = default;

bool ScenarioRuns::start(std::size_t index, const std::string& path, std::string* error) {
    auto running = std::make_unique<Running>(index);
    if (!running->out.ok() || !running->err.ok()) {
        *error = std::string("cannot capture the run's output: ") + std::strerror(errno);
        return false;
    }
    if (!m_in_copies) {
        int saved_out = dup(STDOUT_FILENO);
        int saved_err = dup(STDERR_FILENO);
        int status = running->run(path);
        dup2(saved_out, STDOUT_FILENO);
        dup2(saved_err, STDERR_FILENO);
        close(saved_out);
        close(saved_err);
        m_ended.push_back(running->ended(status, 0));
        return true;
    }
    flush_all();
    pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("cannot start the run: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0)
        _exit(running->run(path));
    m_running.emplace(pid, std::move(running));
    return true;
}

EndedRun ScenarioRuns::next_ended() {
    while (m_ended.empty()) {
        int status = 0;
        pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0 && errno != EINTR) {
            // The copies cannot be waited for: a run still counted is reported as lost.
            auto lost = m_running.begin();
            EndedRun ended = lost->second->ended(exit_status::kCannotRun, 0);
            ended.err += "trelvane-emu: the run's process could not be waited for: " +
                         std::string(std::strerror(errno)) + "\n";
            m_ended.push_back(std::move(ended));
            m_running.erase(lost);
            break;
        }
        auto found = m_running.find(pid);
        if (found == m_running.end())
            continue;
        m_ended.push_back(WIFSIGNALED(status) ? found->second->ended(0, WTERMSIG(status))
                                              : found->second->ended(WEXITSTATUS(status), 0));
        m_running.erase(found);
    }
    EndedRun ended = std::move(m_ended.front());
    m_ended.pop_front();
    return ended;
}

} // namespace emulator
