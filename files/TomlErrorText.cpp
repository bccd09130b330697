/*
 * Passes a TOML error description through, adding advice on single quotes when it contains the
 * words "escape sequence".
 */
#include "TomlErrorText.h"

namespace files {

std::string toml_error_text(std::string_view description) {
    std::string text(description);
    if (description.find("escape sequence") != std::string_view::npos)
        text += "; in double quotes a backslash starts an escape: write a path in single "
                "quotes, as in path = '\\Windows\\explorer.exe'";
    return text;
}

} // namespace files
