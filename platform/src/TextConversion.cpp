#include "TracedCall.h"

#include "device/Text.h"

#include <winbase.h>

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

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
                    {std::to_string(CodePage), show_dword(dwFlags), show_string(lpWideCharStr),
                     std::to_string(cchWideChar), show_pointer(lpMultiByteStr),
                     std::to_string(cbMultiByte), show_pointer(lpDefaultChar),
                     show_pointer(lpUsedDefaultChar)});
    bool supported = CodePage == CP_UTF8 || CodePage == CP_ACP;
    if (!supported || !lpWideCharStr || cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr)) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return call.returns(0, with_error("0"));
    }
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
        return call.returns(needed, std::to_string(needed));
    if (needed > cbMultiByte) {
        set_last_error(ERROR_INSUFFICIENT_BUFFER);
        return call.returns(0, with_error("0"));
    }
    std::memcpy(lpMultiByteStr, bytes.data(), bytes.size());
    return call.returns(needed, std::to_string(needed));
}
