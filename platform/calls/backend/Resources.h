// What each back end does for the calls on the module's resources and on text. Each returns
// what the call returns and, where it fails, sets the last error.
#pragma once

#include <winbase.h>
#include <windef.h>
#include <winuser.h>

namespace platform::backend {

HRSRC find_resource(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL load_resource(HMODULE module, HRSRC resource);
LPVOID lock_resource(HGLOBAL data);
HICON load_icon(HINSTANCE instance, LPCWSTR name);

// The bytes needed or written in `converted`; false when the conversion fails.
bool wide_char_to_multi_byte(UINT code_page, DWORD flags, LPCWSTR text, int length, LPSTR bytes,
                             int size, LPCSTR default_char, LPBOOL used_default_char,
                             int* converted);

} // namespace platform::backend
