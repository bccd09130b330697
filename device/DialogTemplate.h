#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace device {

// One control of a classic dialog template; geometry in dialog units.
struct DialogItemTemplate {
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::uint16_t id = 0;
    std::u16string class_name; // predefined classes by their names
    std::u16string text;
};

// A classic (not extended) dialog template as the resource compiler writes it.
struct DialogTemplate {
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::u16string class_name; // empty: the dialog class
    std::u16string caption;
    std::uint16_t point_size = 0; // with DS_SETFONT
    std::u16string face_name;
    std::vector<DialogItemTemplate> items;
};

// Parses a template; on failure says what is wrong in `error`.
std::optional<DialogTemplate> parse_dialog_template(std::span<const std::uint8_t> data,
                                                    std::string* error);

} // namespace device
