// A place the emulator writes to (standard output, a trace file) that notices when
// writing fails: a full disk, a closed pipe.
#pragma once

#include "trace/LineOutput.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

namespace emulator {

class OutputStream final : public trace::LineOutput {
public:
    // Standard output.
    OutputStream();
    // A file, created or emptied; check `is_open`.
    explicit OutputStream(const std::string& path);
    ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    bool is_open() const { return m_file != nullptr; }
    const std::string& name() const { return m_name; }

    void write(std::string_view text) override;
    // Pushes what is buffered out; for a live view.
    void flush();
    // Flushes and closes a file; false when anything written was lost.
    bool close();

    bool failed() const { return m_failed; }
    // Standard output's reader went away (a pipe to `head`, closed): nothing more is wanted,
    // which is not a failure to report.
    bool reader_gone() const { return m_failed && !m_owned && m_errno == EPIPE; }
    // Why writing failed, as the system says it.
    const std::string& error() const { return m_error; }

private:
    void note_failure();

    std::FILE* m_file;
    std::string m_name;
    bool m_owned;
    bool m_failed = false;
    int m_errno = 0;
    std::string m_error;
};

} // namespace emulator
