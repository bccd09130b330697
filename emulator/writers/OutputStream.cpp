/*
 * Wraps a C file so that the first failure is remembered and later writes and flushes do nothing.
 */
#include "OutputStream.h"

#include <cerrno>
#include <cstring>

namespace emulator {

OutputStream::OutputStream() : m_file(stdout), m_name("standard output"), m_owned(false) {}

OutputStream::OutputStream(const std::string& path)
    : m_file(std::fopen(path.c_str(), "wb")), m_name(path), m_owned(true) {
    if (!m_file)
        note_failure();
}

OutputStream::~OutputStream() {
    close();
}

void OutputStream::note_failure() {
    // Later failures must not overwrite the first cause.
    if (m_failed)
        return;
    m_failed = true;
    m_errno = errno;
    m_error = errno ? std::strerror(errno) : "write error";
}

void OutputStream::write(std::string_view text) {
    if (!m_file || m_failed)
        return;
    // Cleared first, so that an old error from another call is not reported as the reason.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
        note_failure();
}

void OutputStream::flush() {
    if (!m_file || m_failed)
        return;
    errno = 0;
    if (std::fflush(m_file) != 0)
        note_failure();
}

bool OutputStream::close() {
    if (!m_file)
        return !m_failed;
    flush();
    // Standard output is flushed but left open, as it belongs to the process. An owned file is
    // closed even after a failed write, and closing can itself reveal lost data.
    if (m_owned) {
        errno = 0;
        if (std::fclose(m_file) != 0)
            note_failure();
    }
    m_file = nullptr;
    return !m_failed;
}

} // namespace emulator
