#pragma once

#include <string>
#include <string_view>

namespace emulator {

// The text with every byte that does not belong to a well-formed UTF-8 sequence replaced
// by U+FFFD; the text itself when it is well formed.
std::string well_formed_utf8(std::string_view text);
bool is_well_formed_utf8(std::string_view text);

} // namespace emulator
