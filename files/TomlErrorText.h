#pragma once

#include <string>
#include <string_view>

namespace files {

// The TOML library's description of a syntax error, with the mend added where the mistake is
// a common one: a device path such as "\Windows\explorer.exe" written in double quotes, where
// a backslash starts an escape sequence.
std::string toml_error_text(std::string_view description);

} // namespace files
