/*
 * Converts wide text to bytes through the native call, stores the count it returns and reports
 * zero as failure; with a size of 0 Windows only counts the bytes needed.
 */
#include "Win32Context.h"
#include "backend/Resources.h"

#include "native/Kernel.h"

namespace platform::backend {

bool wide_char_to_multi_byte(UINT code_page, DWORD flags, LPCWSTR text, int length, LPSTR bytes,
                             int size, LPCSTR default_char, LPBOOL used_default_char,
                             int* converted) {
    *converted = win32native::wide_char_to_multi_byte(code_page, flags, text, length, bytes, size,
                                                      default_char, used_default_char);
    return *converted != 0;
}

} // namespace platform::backend
