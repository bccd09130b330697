#pragma once

#include <string>
#include <string_view>

namespace trace {

// The text with every byte that does not belong to a well-formed UTF-8 sequence replaced
// by U+FFFD; the text itself when it is well formed.
// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when there is none
// (no overlong forms, surrogates or code points above U+10FFFF).
std::size_t utf8_sequence_length(std::string_view text);

std::string well_formed_utf8(std::string_view text);
bool is_well_formed_utf8(std::string_view text);

} // namespace trace
