// Where the monitor's lines come from: a Unix socket the emulator makes and listens on, one
// connection at a time, each line answered on it; or standard input, each line answered
// on standard output. The lines are read on a thread of their own and run on the device's
// thread through the inbox; the next line of a connection is read once the last is answered.
#pragma once

#include "MonitorInbox.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>

namespace emulator::monitor {

// The longest line taken; a longer one is answered with an error and skipped.
inline constexpr std::size_t kLongestLine = 4096;

class Listener {
public:
    // "-" for standard input, where `console` gives the answers on the device's thread.
    Listener(std::string place, Inbox& inbox, std::function<void(const std::string&)> console);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Makes the socket (a stale one of an earlier run is replaced, a file of another kind
    // is not) and starts listening; false with "PLACE: why" in `error`.
    bool start(std::string* error);
    // Stops reading, closes the connection and removes the socket; the inbox must be closed
    // first, so that a line waiting for its answer has one.
    void stop();

private:
    bool make_socket(std::string* error);
    void listen_loop();
    // Reads the lines of one connection (or of standard input) until it ends or stop();
    // false when stop() came.
    bool serve(int fd, bool console);
    bool send_all(int fd, const std::string& text);

    std::string m_place;
    Inbox& m_inbox;
    std::function<void(const std::string&)> m_console;
    int m_listening = -1;
    int m_stop_read = -1;
    int m_stop_write = -1;
    std::optional<std::pair<dev_t, ino_t>> m_made; // the socket file made, to remove it
    std::thread m_thread;
};

} // namespace emulator::monitor
