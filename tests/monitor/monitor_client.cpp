// Sends the lines of standard input to a monitor's socket, one at a time, and writes each
// answer line to standard output: what `socat - UNIX-CONNECT:SOCKET` does, for the tests.
// Waits up to 20 s for the socket to appear.
// Usage: monitor-client SOCKET < COMMANDS
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: monitor-client SOCKET < COMMANDS\n";
        return 2;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
    int fd = -1;
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            break;
        ::close(fd);
        if (std::chrono::steady_clock::now() > give_up) {
            std::cerr << "monitor-client: " << argv[1] << ": " << std::strerror(errno) << "\n";
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        line += '\n';
        if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(line.size())) {
            std::cerr << "monitor-client: sending failed: " << std::strerror(errno) << "\n";
            return 1;
        }
        std::string answer;
        char c = 0;
        while (::read(fd, &c, 1) == 1 && c != '\n')
            answer += c;
        if (c != '\n') {
            std::cerr << "monitor-client: the connection ended without an answer\n";
            return 1;
        }
        std::cout << answer << std::endl;
    }
    ::close(fd);
    return 0;
}
