/*
 * Reads a whole file into memory under a size bound and words the messages for what goes wrong.
 * read_input_file checks the path with stat, opens it, checks the opened descriptor again and then
 * reads in chunks, counting against the bound as it goes. Its failures go through one lambda that
 * writes the path and the problem to `error` and yields null, so `error` must point to a string.
 */
#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace emulator {

namespace {

// What a file that is not a regular one is, for the message.
const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a regular file";
}

// Owns one descriptor and closes it at the end of its scope, so an early return after the open
// still releases it. Copying is deleted because two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::optional<std::string> not_a_regular_file(const std::string& path, const std::string& what) {
    struct stat status {};
    // A path that stat cannot look at also gives null, so a missing file is left for whoever opens
    // it to report.
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode))
        return std::nullopt;
    return path + ": is " + kind_of(status.st_mode) + ", not a " + what;
}

// A larger unit is used only when it divides the count exactly: 1572864 is one and a half MiB and
// gives "1536 KiB", while 1536 gives "1536 bytes".
std::string size_text(std::uintmax_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::optional<std::string> read_input_file(const std::string& path, std::uintmax_t most_bytes,
                                           const std::string& what, std::string* error) {
    auto fail = [&](const std::string& problem) {
        *error = path + ": " + problem;
        return std::nullopt;
    };
    auto system_failure = [&](const std::string& doing) {
        return fail("cannot " + doing + " the " + what + ": " + std::strerror(errno));
    };
    auto not_regular = [&](mode_t mode) {
        return fail("is " + std::string(kind_of(mode)) + ", not a " + what);
    };
    auto too_large = [&](const std::string& found) {
        return fail("the " + what + " " + found + "; a " + what + " may have at most " +
                    size_text(most_bytes));
    };
    // Looked at before it is opened: opening a FIFO or a device can block or act on it.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return system_failure("open");
    if (!S_ISREG(status.st_mode))
        return not_regular(status.st_mode);
    if (static_cast<std::uintmax_t>(status.st_size) > most_bytes)
        return too_large("is " + std::to_string(status.st_size) + " bytes");
    // O_NONBLOCK keeps the open from waiting if the path has become a FIFO since the stat.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return system_failure("open");
    // What was opened may not be what was looked at.
    if (::fstat(file.get(), &status) != 0)
        return system_failure("read");
    if (!S_ISREG(status.st_mode))
        return not_regular(status.st_mode);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return system_failure("read");
        if (got == 0)
            break;
        // The size may change after fstat, so the bound is held here too and `bytes` never grows
        // past `most_bytes`.
        if (bytes.size() + static_cast<std::size_t>(got) > most_bytes)
            return too_large("grew while it was read");
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

} // namespace emulator
