/*
 * Writes the bytes to a temporary file named after the process id, and renames it over the target
 * only once write, flush and close have all succeeded.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace world {

bool write_file_atomically(const std::string& path, const std::string& content,
                           std::string* error) {
    std::string temporary = path + ".tmp." + std::to_string(getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // Saved at once, since the flush and close below may change errno; the tests of `written` keep
    // the first failure's code from being replaced by a later one.
    int write_errno = errno;
    if (std::fflush(file) != 0 && written) {
        written = false;
        write_errno = errno;
    }
    if (std::fclose(file) != 0 && written) {
        written = false;
        write_errno = errno;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    if (written)
        write_errno = errno;
    *error = path + ": " + std::strerror(write_errno);
    std::remove(temporary.c_str());
    return false;
}

} // namespace world
