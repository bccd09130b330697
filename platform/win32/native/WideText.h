// Our UTF-16 text as the real API's wide strings: the same code units.
#pragma once

#include <windows.h>

namespace win32native {

inline LPCWSTR wide(const char16_t* text) {
    return reinterpret_cast<LPCWSTR>(text);
}

} // namespace win32native
