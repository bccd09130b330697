#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace files {

// A place in a text and what is wrong there; line and column count from 1, columns in
// characters.
struct TextFault {
    int line = 0;
    int column = 0;
    std::string what;
};

// Debian's TOML library (toml++ 3.3.0) asks its character tables about whitespace at the
// places between tokens, and some non-ASCII characters there fall off the end of a table into
// undefined behaviour (U+FEFB on its own is enough); in a debug build some control characters
// trip an assertion. This finds, before the library reads the text, what it cannot be given:
// text that is not UTF-8, and outside strings and comments (where TOML allows only ASCII
// anyway) a character that is not ASCII or is a control character other than tab and line
// breaks; inside a multi-line basic string a non-ASCII character right after a backslash, or
// first after a line-ending backslash.
std::optional<TextFault> find_text_toml_mishandles(std::string_view text);

} // namespace files
