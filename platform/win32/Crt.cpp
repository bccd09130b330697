// The C runtime functions of the system: printf writes to the process's standard output,
// and each line it completes is an entry of the trace. This file does not see the system's
// view of printf, so it can use the C runtime's formatting.
#include "Win32Context.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// What was printed since the last complete line.
std::string& pending_line() {
    static std::string line;
    return line;
}

void trace_lines(std::string_view text) {
    std::string& line = pending_line();
    for (char c : text) {
        if (c != '\n') {
            line += c;
            continue;
        }
        platform::program_trace().record(trace::TraceKind::Output, platform::program_time(),
                                         "stdout", {{"line", trace::Value::string(line)}});
        line.clear();
    }
}

} // namespace

namespace cecrt {
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

int printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        va_end(args);
        return length;
    }
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);

    std::fwrite(text.data(), 1, static_cast<std::size_t>(length), stdout);
    std::fflush(stdout);
    trace_lines(std::string_view(text.data(), static_cast<std::size_t>(length)));
    return length;
}

} // namespace cecrt

int wcscmp(const WCHAR* a, const WCHAR* b) {
    platform::TracedCall call(
        "wcscmp", {{"string1", platform::string_value(a)}, {"string2", platform::string_value(b)}});
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    int result = *a < *b ? -1 : *a > *b ? 1 : 0;
    return call.returns(result, platform::int_value(result));
}
