/*
 * Converts text between UTF-16 and UTF-8, and compares and splits device paths. Both conversions
 * decode one code point at a time, check it, and pass it to an append helper that encodes it.
 * Malformed input does not make a conversion fail: it becomes U+FFFD and decoding goes on one unit
 * later. Nothing is kept between calls.
 */
#include "Text.h"

#include <algorithm>

namespace device {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The value picks the sequence length: U+20AC is below 0x10000 and becomes the three bytes E2 82
// AC. Surrogates are not checked for here, so callers must replace them first.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Above 0xFFFF a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, which gives D83D and
// DE00.
void append_utf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Folds ASCII and Latin-1 capitals only. 0xD7 is the multiplication sign, which adding 0x20 would
// turn into the division sign.
char16_t fold(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 0x20);
    return c;
}

} // namespace

std::string to_utf8(std::u16string_view text) {
    // Most text the trace records is ASCII, a byte a character: copied in one pass that
    // stops at the first character that is not.
    std::string ascii(text.size(), '\0');
    std::size_t copied = 0;
    for (; copied < text.size() && text[copied] < 0x80; ++copied)
        ascii[copied] = static_cast<char>(text[copied]);
    if (copied == text.size())
        return ascii;
    // The ASCII attempt is dropped and the text converted again from its start; the reserved size
    // is only a lower bound.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        append_utf8(out, c);
    }
    return out;
}

std::u16string to_utf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        int extra = byte < 0x80           ? 0
                    : (byte >> 5) == 0x06 ? 1
                    : (byte >> 4) == 0x0E ? 2
                    : (byte >> 3) == 0x1E ? 3
                                          : -1;
        // The last continuation byte would be at i + extra, so a sequence cut off by the end of
        // the text is replaced too.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) {
            out += kReplacement;
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes.
        char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += kReplacement;
            // Only the lead byte is skipped, so a valid character starting right after it is still
            // read.
            ++i;
            continue;
        }
        append_utf16(out, cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
    // Giving both ends makes texts of different lengths unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

std::u16string_view file_name_of(std::u16string_view path) {
    auto slash = path.find_last_of(u'\\');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

} // namespace device
