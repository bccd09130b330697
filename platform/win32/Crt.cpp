// What the system prints goes to the process's standard output on Windows.
#include "Win32Context.h"
#include "backend/Output.h"

#include <cstdio>
#include <string>

namespace platform::backend {

namespace {

// What was printed since the last complete line.
std::string& pending_line() {
    static std::string line;
    return line;
}

} // namespace

void print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    std::string& line = pending_line();
    for (char c : text) {
        if (c != '\n') {
            line += c;
            continue;
        }
        program_trace().record(trace::TraceKind::Output, program_time(), "stdout",
                               {{"line", trace::Value::string(line)}});
        line.clear();
    }
}

} // namespace platform::backend
