/*
 * Converts UTF-16 text to bytes through the back end and traces the call; the output buffer is
 * shown only as an address, since nothing has been written to it when the arguments are recorded.
 */
#include "Face.h"
#include "backend/Resources.h"

#include <winbase.h>

using namespace platform;

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar) {
    TracedCall call{"WideCharToMultiByte",
                    {{"CodePage", number_value(CodePage)},
                     {"dwFlags", number_value(dwFlags)},
                     {"lpWideCharStr", string_value(lpWideCharStr)},
                     {"cchWideChar", int_value(cchWideChar)},
                     {"lpMultiByteStr", pointer_value(lpMultiByteStr)},
                     {"cbMultiByte", int_value(cbMultiByte)},
                     {"lpDefaultChar", pointer_value(lpDefaultChar)},
                     {"lpUsedDefaultChar", pointer_value(lpUsedDefaultChar)}}};
    int converted = 0;
    // Success and count come back separately here, but the caller gets a single int: a false
    // result becomes 0 whatever `converted` holds, and a true one returns the count unchanged.
    if (!backend::wide_char_to_multi_byte(CodePage, dwFlags, lpWideCharStr, cchWideChar,
                                          lpMultiByteStr, cbMultiByte, lpDefaultChar,
                                          lpUsedDefaultChar, &converted))
        return failed(call, 0, int_value(0));
    return call.returns(converted, int_value(converted));
}
