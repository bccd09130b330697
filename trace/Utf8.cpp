/*
 * Checks whether text is valid UTF-8 and repairs it where it is not. Both walks go sequence by
 * sequence with utf8_sequence_length, which returns 0 for a bad or cut-off start; the check stops
 * there, while the repair puts in U+FFFD and goes on.
 */
#include "trace/Utf8.h"

namespace trace {

std::size_t utf8_sequence_length(std::string_view text) {
    if (text.empty())
        return 0;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // Leads from 0x80 to 0xC1 give 0: they are continuation bytes, or could only start an overlong
    // form.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    }
    // No overlong forms, no surrogates, nothing above U+10FFFF.
    unsigned char second = byte(1);
    // For example E0 80 80 is overlong, and ED A0 80 would be the surrogate U+D800.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

bool is_well_formed_utf8(std::string_view text) {
    while (!text.empty()) {
        std::size_t length = utf8_sequence_length(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string well_formed_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t length = utf8_sequence_length(text);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so good text right after it is kept: E2 28 becomes U+FFFD
            // and "(".
            length = 1;
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

} // namespace trace
