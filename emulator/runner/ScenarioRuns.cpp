#include "ScenarioRuns.h"

#include "ExitStatus.h"
#include "Options.h"
#include "ScenarioRun.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace emulator {

namespace {

using Clock = std::chrono::steady_clock;

// The longest scenario path a worker is handed.
constexpr std::size_t kLongestPath = 65536;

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

// Runs the scenario with this process's standard output and error going to the two files.
int run_into(const std::string& path, int out, int err, FontShelf& fonts) {
    flush_all();
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    int status = run_scenario(options_for(path), fonts);
    flush_all();
    return status;
}

// One scenario's path, with the run's two output descriptors carried beside it.
struct RunMessage {
    iovec data;
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr header{};

    RunMessage(char* text, std::size_t size) : data{text, size} {
        header.msg_iov = &data;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
    }
    RunMessage(const RunMessage&) = delete;
    RunMessage& operator=(const RunMessage&) = delete;
};

// A scenario's path and the files for its output, handed to a worker.
bool send_run(int socket, const std::string& path, int out, int err) {
    RunMessage message(const_cast<char*>(path.data()), path.size());
    cmsghdr* fds = CMSG_FIRSTHDR(&message.header);
    fds->cmsg_level = SOL_SOCKET;
    fds->cmsg_type = SCM_RIGHTS;
    fds->cmsg_len = CMSG_LEN(2 * sizeof(int));
    int both[2] = {out, err};
    std::memcpy(CMSG_DATA(fds), both, sizeof both);
    ssize_t sent;
    do
        sent = sendmsg(socket, &message.header, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(path.size());
}

// What the runner sent: false when it has no more (it closed its end, or went away).
bool receive_run(int socket, std::string* path, int* out, int* err) {
    path->resize(kLongestPath);
    RunMessage message(path->data(), path->size());
    ssize_t got;
    do
        got = recvmsg(socket, &message.header, 0);
    while (got < 0 && errno == EINTR);
    cmsghdr* fds = got > 0 ? CMSG_FIRSTHDR(&message.header) : nullptr;
    if (!fds || fds->cmsg_type != SCM_RIGHTS || fds->cmsg_len != CMSG_LEN(2 * sizeof(int)))
        return false;
    int both[2];
    std::memcpy(both, CMSG_DATA(fds), sizeof both);
    path->resize(static_cast<std::size_t>(got));
    *out = both[0];
    *err = both[1];
    return true;
}

// A worker's life: each scenario it is sent, run on a device of its own, answered with the
// run's exit status, until the runner has no more.
[[noreturn]] void serve(int socket, FontShelf& fonts) {
    std::string path;
    int out = -1;
    int err = -1;
    while (receive_run(socket, &path, &out, &err)) {
        int status = run_into(path, out, err, fonts);
        close(out);
        close(err);
        if (send(socket, &status, sizeof status, MSG_NOSIGNAL) != sizeof status)
            break;
    }
    _exit(0);
}

} // namespace

struct ScenarioRuns::Running {
    std::size_t index;
    CapturedOutput out;
    CapturedOutput err;
    Clock::time_point started = Clock::now();

    explicit Running(std::size_t i) : index(i) {}

    EndedRun ended(int exit_status, int signal) const {
        return {index,      out.text(),
                err.text(), exit_status,
                signal,     std::chrono::duration<double>(Clock::now() - started).count()};
    }
};

struct ScenarioRuns::Worker {
    pid_t pid = -1;
    int socket = -1; // the runner's end
    std::unique_ptr<Running> running;
};

ScenarioRuns::ScenarioRuns() : m_in_copies(copies_work()) {}

ScenarioRuns::~ScenarioRuns() {
    for (auto& worker : m_workers)
        end_worker(*worker);
}

std::size_t ScenarioRuns::started() const {
    std::size_t running = 0;
    for (const auto& worker : m_workers)
        running += worker->running != nullptr;
    return running + m_ended.size();
}

ScenarioRuns::Worker* ScenarioRuns::idle_worker(std::string* error) {
    for (auto& worker : m_workers) {
        if (!worker->running)
            return worker.get();
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        *error = std::string("cannot start a worker: ") + std::strerror(errno);
        return nullptr;
    }
    flush_all();
    pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("cannot start a worker: ") + std::strerror(errno);
        close(ends[0]);
        close(ends[1]);
        return nullptr;
    }
    if (pid == 0) {
        // The other workers' ends stay with the runner alone, so that each worker hears
        // when the runner is done with it.
        for (auto& other : m_workers)
            close(other->socket);
        close(ends[0]);
        serve(ends[1], m_fonts);
    }
    close(ends[1]);
    auto worker = std::make_unique<Worker>();
    worker->pid = pid;
    worker->socket = ends[0];
    m_workers.push_back(std::move(worker));
    return m_workers.back().get();
}

void ScenarioRuns::end_worker(Worker& worker) {
    close(worker.socket);
    int status;
    while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
}

bool ScenarioRuns::start(std::size_t index, const std::string& path, std::string* error) {
    auto running = std::make_unique<Running>(index);
    if (!running->out.ok() || !running->err.ok()) {
        *error = std::string("cannot capture the run's output: ") + std::strerror(errno);
        return false;
    }
    if (!m_in_copies) {
        int saved_out = dup(STDOUT_FILENO);
        int saved_err = dup(STDERR_FILENO);
        int status = run_into(path, running->out.fd(), running->err.fd(), m_fonts);
        dup2(saved_out, STDOUT_FILENO);
        dup2(saved_err, STDERR_FILENO);
        close(saved_out);
        close(saved_err);
        m_ended.push_back(running->ended(status, 0));
        return true;
    }
    if (path.size() > kLongestPath) {
        *error = "the scenario's path is longer than " + std::to_string(kLongestPath) + " bytes";
        return false;
    }
    Worker* worker = idle_worker(error);
    if (!worker)
        return false;
    if (!send_run(worker->socket, path, running->out.fd(), running->err.fd())) {
        // The worker is gone: the run goes to a new one.
        auto gone = std::find_if(m_workers.begin(), m_workers.end(),
                                 [worker](const auto& w) { return w.get() == worker; });
        end_worker(**gone);
        m_workers.erase(gone);
        worker = idle_worker(error);
        if (!worker)
            return false;
        if (!send_run(worker->socket, path, running->out.fd(), running->err.fd())) {
            *error = std::string("cannot hand the run to a worker: ") + std::strerror(errno);
            return false;
        }
    }
    running->started = Clock::now();
    worker->running = std::move(running);
    return true;
}

EndedRun ScenarioRuns::next_ended() {
    while (m_ended.empty()) {
        std::vector<pollfd> waiting;
        std::vector<Worker*> busy;
        for (auto& worker : m_workers) {
            if (worker->running) {
                waiting.push_back({worker->socket, POLLIN, 0});
                busy.push_back(worker.get());
            }
        }
        if (poll(waiting.data(), waiting.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            // The workers cannot be waited for: a run still counted is reported as lost.
            EndedRun ended = busy.front()->running->ended(exit_status::kCannotRun, 0);
            ended.err += "trelvane-emu: the run's worker could not be waited for: " +
                         std::string(std::strerror(errno)) + "\n";
            busy.front()->running.reset();
            m_ended.push_back(std::move(ended));
            break;
        }
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            if (waiting[i].revents == 0)
                continue;
            Worker& worker = *busy[i];
            int status = 0;
            ssize_t got;
            do
                got = recv(worker.socket, &status, sizeof status, 0);
            while (got < 0 && errno == EINTR);
            if (got == sizeof status) {
                m_ended.push_back(worker.running->ended(status, 0));
                worker.running.reset();
                continue;
            }
            // The run ended its worker: it is reported as the process ended, and the worker
            // is replaced when the next run starts.
            close(worker.socket);
            worker.socket = -1;
            int wait_status = 0;
            pid_t ended_pid;
            do
                ended_pid = waitpid(worker.pid, &wait_status, 0);
            while (ended_pid < 0 && errno == EINTR);
            if (ended_pid == worker.pid && WIFSIGNALED(wait_status))
                m_ended.push_back(worker.running->ended(0, WTERMSIG(wait_status)));
            else if (ended_pid == worker.pid && WIFEXITED(wait_status) &&
                     WEXITSTATUS(wait_status) != exit_status::kSuccess)
                m_ended.push_back(worker.running->ended(WEXITSTATUS(wait_status), 0));
            else {
                EndedRun ended = worker.running->ended(exit_status::kCannotRun, 0);
                ended.err += "trelvane-emu: the run's worker ended before the run did\n";
                m_ended.push_back(std::move(ended));
            }
            worker.running.reset();
            worker.pid = -1;
        }
        std::erase_if(m_workers, [](const auto& worker) { return worker->pid < 0; });
    }
    EndedRun ended = std::move(m_ended.front());
    m_ended.pop_front();
    return ended;
}

} // namespace emulator
