/*
 * Replaces a file by way of a temporary one in the same folder. The constructor resolves the final
 * place, creates the temporary file and opens it; the caller writes to the stream and calls
 * commit, which closes it and renames it over the place. An object destroyed without a successful
 * commit removes its temporary file.
 */
#include "ReplacingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace files {

namespace {

std::string system_error() {
    return errno ? std::strerror(errno) : "write error";
}

} // namespace

std::string ReplacingFile::place_of(const std::string& path, std::string* error) {
    std::error_code failed;
    std::filesystem::path place(path);
    // Followed as opening the path would follow it, to a file that may not be there yet.
    for (int hops = 0; std::filesystem::is_symlink(std::filesystem::symlink_status(place, failed));
         ++hops) {
        std::filesystem::path target = std::filesystem::read_symlink(place, failed);
        if (failed || hops == 40) {
            *error = "is a symbolic link that leads nowhere";
            return "";
        }
        // A relative target counts from the link's own folder: /a/x pointing to b/y leads to
        // /a/b/y.
        place = target.is_absolute() ? target : place.parent_path() / target;
    }
    std::filesystem::file_status status = std::filesystem::status(place, failed);
    if (std::filesystem::is_directory(status)) {
        *error = "is a folder";
        return "";
    }
    // Renaming onto a device or a pipe would replace it, not write to it.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        *error = "is not a regular file (the file is written beside it and renamed over it)";
        return "";
    }
    return place.string();
}

std::string ReplacingFile::make_temporary(const std::string& place, std::string* error) {
    // Shared by all threads, so that no two calls in the process try the same number; the process
    // id in the stem keeps other processes apart.
    static std::atomic<unsigned> made{0};
    std::filesystem::path where(place);
    std::string stem = "." + where.filename().string() + "." + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For /out/a.png the name is like /out/.a.png.1234-0.tmp. Staying in the folder keeps the
        // later rename within one file system. O_EXCL makes creation fail on a name already taken,
        // and only that failure is worth another number.
        std::string name =
            (where.parent_path() / (stem + std::to_string(made++) + ".tmp")).string();
        // The mode a file fopen makes would have: what the umask leaves of rw-rw-rw-.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    *error = system_error();
    return "";
}

ReplacingFile::ReplacingFile(const std::string& path) : m_place(place_of(path, &m_error)) {
    if (m_place.empty())
        return;
    m_temporary = make_temporary(m_place, &m_error);
    if (m_temporary.empty())
        return;
    m_file = std::fopen(m_temporary.c_str(), "wb");
    if (!m_file) {
        // The reason is taken before unlink, which may change errno.
        m_error = system_error();
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

ReplacingFile::~ReplacingFile() {
    if (m_file)
        std::fclose(m_file);
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

bool ReplacingFile::commit() {
    if (!m_file)
        return false;
    // A write that failed left its reason in errno.
    bool written = !std::ferror(m_file);
    // errno is reset only if no earlier write failed, as otherwise it would wipe out that write's
    // reason.
    if (written) {
        errno = 0;
        written = std::fflush(m_file) == 0;
    }
    if (!written)
        m_error = system_error();
    errno = 0;
    // The stream is closed even after a failed write, but then the first reason is kept.
    if (std::fclose(m_file) != 0 && written) {
        m_error = system_error();
        written = false;
    }
    // fclose ends the stream even when it fails, so the destructor must not close it again.
    m_file = nullptr;
    if (!written)
        return false;
    if (std::rename(m_temporary.c_str(), m_place.c_str()) != 0) {
        m_error = system_error();
        return false;
    }
    // The name now belongs to nothing; on a failed rename it is kept, and the destructor removes
    // the file.
    m_temporary.clear();
    return true;
}

} // namespace files
