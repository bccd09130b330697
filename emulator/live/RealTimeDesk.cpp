#include "RealTimeDesk.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace emulator {

namespace {

// What a signal handler may touch: the pipe that wakes the desk, and that it came.
std::atomic<int> g_wake_fd{-1};
volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void on_interrupt(int) {
    g_interrupted = 1;
    int fd = g_wake_fd.load();
    if (fd >= 0) {
        int saved = errno;
        char byte = 1;
        [[maybe_unused]] ssize_t written = ::write(fd, &byte, 1);
        errno = saved;
    }
}

struct sigaction g_previous_int;
struct sigaction g_previous_term;

} // namespace

RealTimeDesk::RealTimeDesk(Session& session) : LiveDesk(session) {}

RealTimeDesk::~RealTimeDesk() {
    if (m_signals_taken) {
        sigaction(SIGINT, &g_previous_int, nullptr);
        sigaction(SIGTERM, &g_previous_term, nullptr);
        g_wake_fd = -1;
    }
    if (m_wake_read >= 0)
        ::close(m_wake_read);
    if (m_wake_write >= 0)
        ::close(m_wake_write);
}

bool RealTimeDesk::open(std::string* error) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = std::string("cannot run in real time: ") + std::strerror(errno);
        return false;
    }
    m_wake_read = ends[0];
    m_wake_write = ends[1];
    g_interrupted = 0;
    g_wake_fd = m_wake_write;
    // A signal ignored when the run began (a job in the background of a script) stays so.
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    for (auto [signal, previous] :
         {std::pair{SIGINT, &g_previous_int}, std::pair{SIGTERM, &g_previous_term}}) {
        sigaction(signal, nullptr, previous);
        if (previous->sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
    m_signals_taken = true;
    return true;
}

// A full pipe already wakes the wait: the byte that did not fit is not missed.
void RealTimeDesk::wake() {
    char byte = 0;
    [[maybe_unused]] ssize_t written = ::write(m_wake_write, &byte, 1);
}

void RealTimeDesk::drain() {
    char bytes[64];
    while (::read(m_wake_read, bytes, sizeof bytes) > 0) {
    }
}

// The wait ends early once what was taken meanwhile is due before it ends.
void RealTimeDesk::wait(device::TimeMs when) {
    using Steady = std::chrono::steady_clock;
    device::Clock& clock = session().device().clock();
    for (;;) {
        drain();
        if (g_interrupted)
            end_run(RunEnding::Interrupted);
        take_outside_input();
        Steady::time_point now = Steady::now();
        if (clock.next_due() < when || (!paused() && now >= clock.wall_time_of(when)))
            return;
        int timeout = -1;
        if (!paused()) {
            auto left =
                std::chrono::ceil<std::chrono::milliseconds>(clock.wall_time_of(when) - now);
            timeout = static_cast<int>(std::min<std::int64_t>(left.count(), 1000 * 60 * 60));
        }
        pollfd woken{m_wake_read, POLLIN, 0};
        ::poll(&woken, 1, timeout);
    }
}

std::unique_ptr<RealTimeDesk> open_real_time_desk(Session& session, std::string* error) {
    auto desk = std::make_unique<RealTimeDesk>(session);
    if (!desk->open(error))
        return nullptr;
    session.device().clock().set_wall_wait(
        [raw = desk.get()](device::TimeMs when) { raw->wait(when); });
    return desk;
}

} // namespace emulator
