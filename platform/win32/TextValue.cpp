// Text in the trace on Windows: the program's wide strings as UTF-8.
#include "Win32Context.h"

#include "native/Kernel.h"

#include <string>

namespace platform {

Value string_value(LPCWSTR text) {
    if (!text)
        return Value::pointer(false);
    return Value::string(win32native::to_utf8(text, std::char_traits<char16_t>::length(text)));
}

Value string_value(LPCWSTR text, std::size_t length) {
    return Value::string(win32native::to_utf8(text, length));
}

} // namespace platform
