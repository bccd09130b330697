/*
 * Connects the program's trace to a file named by the environment: the JSON writer formats the
 * records and passes the text to a line output, which flushes every write.
 */
#include "TraceFile.h"

#include "Win32Context.h"

#include "trace/JsonTraceWriter.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

class FileLines final : public trace::LineOutput {
public:
    explicit FileLines(std::FILE* file) : m_file(file) {}

    void write(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), m_file);
        std::fflush(m_file);
    }

private:
    std::FILE* m_file;
};

} // namespace

void trace_to_file_from_environment() {
    const char* path = std::getenv("TRELVANE_TRACE");
    if (!path || !*path)
        return;
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::fprintf(stderr, "Trelvane: TRELVANE_TRACE: cannot open '%s' for writing\n", path);
        return;
    }
    // The trace holds a pointer to the writer, and the writer uses the lines, so both must outlive
    // this function.
    static FileLines lines(file);
    static trace::JsonTraceWriter writer(lines);
    program_trace().add_sink(&writer);
}

} // namespace platform
