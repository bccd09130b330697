/*
 * Converts UTF-16 text to bytes for two code pages, CP_UTF8 and CP_ACP. The whole text is first
 * encoded into a temporary string, whose size then decides the outcome: it is reported, refused as
 * too large, or copied to the caller's buffer.
 */
#include "DeviceValues.h"

#include "device/Text.h"

#include <winbase.h>

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

// Outside UTF-8, a unit below 0x100 becomes the byte of the same value and any other becomes '?',
// so a surrogate pair gives two. The flag is set but never cleared here, so the caller must start
// it at false.
std::string encode(std::u16string_view text, UINT code_page, bool* used_default) {
    if (code_page == CP_UTF8)
        return device::to_utf8(text);
    std::string out;
    for (char16_t c : text) {
        if (c < 0x100) {
            out += static_cast<char>(c);
        } else {
            out += '?';
            *used_default = true;
        }
    }
    return out;
}

} // namespace

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar) {
    TracedCall call("WideCharToMultiByte",
                    {{"CodePage", number_value(CodePage)},
                     {"dwFlags", number_value(dwFlags)},
                     {"lpWideCharStr", string_value(lpWideCharStr)},
                     {"cchWideChar", int_value(cchWideChar)},
                     {"lpMultiByteStr", pointer_value(lpMultiByteStr)},
                     {"cbMultiByte", int_value(cbMultiByte)},
                     {"lpDefaultChar", pointer_value(lpDefaultChar)},
                     {"lpUsedDefaultChar", pointer_value(lpUsedDefaultChar)}});
    bool supported = CodePage == CP_UTF8 || CodePage == CP_ACP;
    if (!supported || !lpWideCharStr || cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr))
        return call.fails(0, int_value(0), ERROR_INVALID_PARAMETER);
    // A negative length means the text ends at its null, which is then converted too: "abc" with
    // -1 gives 4 bytes. With an explicit length, exactly that many units are read and no
    // terminator is added.
    std::u16string_view text =
        cchWideChar < 0 ? std::u16string_view(lpWideCharStr,
                                              std::char_traits<char16_t>::length(lpWideCharStr) + 1)
                        : std::u16string_view(lpWideCharStr, static_cast<std::size_t>(cchWideChar));
    bool used_default = false;
    std::string bytes = encode(text, CodePage, &used_default);
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = used_default;
    int needed = static_cast<int>(bytes.size());
    if (cbMultiByte == 0)
        return call.returns(needed, int_value(needed));
    // A short buffer is left untouched, with no partial copy.
    if (needed > cbMultiByte)
        return call.fails(0, int_value(0), ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(lpMultiByteStr, bytes.data(), bytes.size());
    return call.returns(needed, int_value(needed));
}
