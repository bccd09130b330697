/*
 * Takes command lines from a Unix socket or standard input on one thread, and hands each to the
 * inbox as a request. The thread then blocks until that request is answered before it takes the
 * next line. start() makes the socket if one is wanted, then a pipe, then the thread. Each poll
 * watches the pipe as well as its input, so the byte stop() writes there ends the wait.
 */
#include "MonitorListener.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace emulator::monitor {

namespace {

std::string system_error() {
    return std::strerror(errno);
}

} // namespace

Listener::Listener(std::string place, Inbox& inbox, std::function<void(const std::string&)> console)
    : m_place(std::move(place)), m_inbox(inbox), m_console(std::move(console)) {}

Listener::~Listener() {
    stop();
}

bool Listener::make_socket(std::string* error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for a closing zero, which the zeroed address supplies after the copy.
    // With Linux's 108-byte array, 107 bytes fit and 108 are refused.
    if (m_place.size() >= sizeof address.sun_path) {
        *error = m_place + ": cannot listen for the monitor: a socket's path has at most " +
                 std::to_string(sizeof address.sun_path - 1) + " bytes";
        return false;
    }
    std::memcpy(address.sun_path, m_place.data(), m_place.size());
    struct stat there {};
    // lstat does not follow a symbolic link, so a link at this place counts as a file that is not
    // a socket, even if it points to one.
    if (::lstat(m_place.c_str(), &there) == 0) {
        if (!S_ISSOCK(there.st_mode)) {
            *error = m_place + ": cannot listen for the monitor: a file that is not a socket "
                               "is there";
            return false;
        }
        // A socket nobody listens on is left from an earlier run, and replaced.
        int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bool taken = probe >= 0 &&
                     ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (probe >= 0)
            ::close(probe);
        if (taken) {
            *error = m_place + ": cannot listen for the monitor: another program listens there";
            return false;
        }
        ::unlink(m_place.c_str());
    }
    m_listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listening < 0) {
        *error = m_place + ": cannot listen for the monitor: " + system_error();
        return false;
    }
    // Whoever can connect drives the device and writes files as this user: only the user may.
    mode_t mask = ::umask(0077);
    int bound = ::bind(m_listening, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::umask(mask);
    if (bound != 0 || ::listen(m_listening, 4) != 0) {
        *error = m_place + ": cannot listen for the monitor: " + system_error();
        return false;
    }
    if (::lstat(m_place.c_str(), &there) == 0)
        m_made = std::pair{there.st_dev, there.st_ino};
    return true;
}

bool Listener::start(std::string* error) {
    if (m_place != "-" && !make_socket(error))
        return false;
    int ends[2];
    // If this fails, the socket already made stays in the members, and stop(), which the
    // destructor calls too, closes it and removes its file.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        *error = m_place + ": cannot listen for the monitor: " + system_error();
        return false;
    }
    m_stop_read = ends[0];
    m_stop_write = ends[1];
    if (m_place == "-")
        m_thread = std::thread([this] { serve(STDIN_FILENO, true); });
    else
        m_thread = std::thread([this] { listen_loop(); });
    return true;
}

void Listener::stop() {
    if (m_stop_write >= 0) {
        // The byte is not read by the thread, so the pipe stays readable and a poll entered later
        // returns at once as well.
        char byte = 0;
        [[maybe_unused]] ssize_t written = ::write(m_stop_write, &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    // The thread polls these descriptors, so they are closed only after it has been joined.
    // Setting them to -1 lets stop() run again, as it does when the destructor follows an explicit
    // call.
    for (int* fd : {&m_listening, &m_stop_read, &m_stop_write}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    // Removed only if it is still the socket this run made.
    struct stat there {};
    if (m_made && ::lstat(m_place.c_str(), &there) == 0 && S_ISSOCK(there.st_mode) &&
        std::pair{there.st_dev, there.st_ino} == *m_made)
        ::unlink(m_place.c_str());
    m_made.reset();
}

void Listener::listen_loop() {
    for (;;) {
        pollfd waits[2] = {{m_listening, POLLIN, 0}, {m_stop_read, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Checked before the accept, so a stop wins over a connection that is waiting.
        if (waits[1].revents)
            return;
        int connection = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // A client that takes no answers does not hold the run's end up for long.
        timeval patience{5, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        bool go_on = serve(connection, false);
        ::close(connection);
        if (!go_on)
            return;
    }
}

bool Listener::send_all(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        // One call may take only part of the text, hence the loop. MSG_NOSIGNAL turns a closed
        // peer into an error instead of a SIGPIPE that would end the process, and a send that runs
        // into the timeout fails here too, which ends the connection.
        ssize_t now = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            return false;
        sent += static_cast<std::size_t>(now);
    }
    return true;
}

// Bytes gather in `pending` until a newline comes, so a line may arrive in pieces and one read may
// bring several lines. What is still pending when the input ends is not run.
bool Listener::serve(int fd, bool console) {
    std::string pending;
    bool skipping = false; // the rest of a line too long to take
    char buffer[1024];
    for (;;) {
        pollfd waits[2] = {{fd, POLLIN, 0}, {m_stop_read, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return true;
        }
        if (waits[1].revents)
            return false;
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return true;
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        while (!pending.empty()) {
            end = pending.find('\n');
            if (end == std::string::npos) {
                // Without a newline, up to 4096 bytes wait for more; beyond that the piece is cut
                // off as a line, which keeps `pending` bounded. A line of 6000 bytes that arrives
                // in full reads is cut at 5120 and refused; its other 880 bytes are dropped up to
                // the newline, and the line after it is taken as usual.
                if (pending.size() <= kLongestLine)
                    break;
                end = pending.size(); // answered now, the rest up to its end skipped
            }
            std::string line = pending.substr(0, end);
            bool whole = end < pending.size();
            pending.erase(0, whole ? end + 1 : end);
            bool was_skipping = skipping;
            skipping = !whole;
            if (was_skipping)
                continue;
            // Removed before the length is checked, so the carriage return of a CRLF ending does
            // not count.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Every answer is given on the device's thread, where the console is written.
            std::optional<std::string> refusal;
            if (line.size() > kLongestLine) {
                refusal =
                    "error: the line is longer than " + std::to_string(kLongestLine) + " bytes";
                line.clear();
            }
            auto request = std::make_shared<Request>(
                std::move(line), console ? m_console : std::function<void(const std::string&)>{},
                std::move(refusal));
            // Taken before the request is handed over, as the move leaves this pointer null.
            std::future<std::string> answered = request->answered();
            m_inbox.submit(std::move(request));
            // The stop pipe is not watched during this wait: only an answer, such as the one
            // Inbox::close() gives, frees the thread for stop() to join.
            std::string answer = answered.get();
            if (!console && !send_all(fd, answer + "\n"))
                return true;
        }
    }
}

} // namespace emulator::monitor
