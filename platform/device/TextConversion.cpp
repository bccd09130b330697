// Text conversion on the device: UTF-8, and the code page whose characters are the first 256
// of Unicode.
#include "DeviceValues.h"
#include "backend/Resources.h"

#include "device/Text.h"

#include <cstring>

namespace platform::backend {

namespace {

// Sets used_default only when a character is replaced and never clears it, so the caller must
// start it at false. The UTF-8 path leaves it alone.
std::string encode(std::u16string_view text, UINT code_page, bool* used_default) {
    if (code_page == CP_UTF8)
        return device::to_utf8(text);
    std::string out;
    for (char16_t c : text) {
        // Characters below 0x100 keep their value as a single byte: U+00E9 becomes 0xE9, while
        // U+20AC becomes a question mark.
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

bool wide_char_to_multi_byte(UINT code_page, DWORD, LPCWSTR text, int length, LPSTR bytes, int size,
                             LPCSTR, LPBOOL used_default_char, int* converted) {
    bool supported = code_page == CP_UTF8 || code_page == CP_ACP;
    if (!supported || !text || size < 0 || (size > 0 && !bytes))
        return fails_with(ERROR_INVALID_PARAMETER);
    // A negative length includes the terminator, so "ab" converts to 3 bytes with the closing
    // zero. An explicit length converts exactly that many characters and adds no zero.
    std::u16string_view given =
        length < 0 ? std::u16string_view(text, std::char_traits<char16_t>::length(text) + 1)
                   : std::u16string_view(text, static_cast<std::size_t>(length));
    bool used_default = false;
    std::string encoded = encode(given, code_page, &used_default);
    if (used_default_char)
        *used_default_char = used_default;
    int needed = static_cast<int>(encoded.size());
    // A size of 0 only asks for the length needed and copies nothing, so the buffer may then be
    // null. A buffer that is too small fails before any byte is written.
    if (size > 0 && needed > size)
        return fails_with(ERROR_INSUFFICIENT_BUFFER);
    if (size > 0)
        std::memcpy(bytes, encoded.data(), encoded.size());
    *converted = needed;
    return true;
}

} // namespace platform::backend
