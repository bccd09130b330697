// The C runtime functions of the system. This file does not see the system's view of
// printf, so it can use the host's formatting.
#include "Face.h"
#include "backend/Output.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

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

    platform::backend::print(std::string_view(text.data(), static_cast<std::size_t>(length)));
    return length;
}
} // namespace cecrt

int wcscmp(const WCHAR* a, const WCHAR* b) {
    platform::TracedCall call{
        "wcscmp", {{"string1", platform::string_value(a)}, {"string2", platform::string_value(b)}}};
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    int result = *a < *b ? -1 : *a > *b ? 1 : 0;
    return call.returns(result, platform::int_value(result));
}
