#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pixels {

// [left, top, right, bottom); right and bottom are outside.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Box&) const = default;
};

// "[left,top,right,bottom]", as the reports show a box.
std::string box_text(const Box& box);

struct LayoutWindow {
    std::string class_name;
    std::string text;
    unsigned id = 0;
    Box window; // on the screen
    Box client; // on the screen
    bool enabled = true;
    bool focused = false;
};

struct TopLevelLayout {
    LayoutWindow dialog;
    std::vector<LayoutWindow> controls;
};

// A layout file as trelvane-emu --layouts and World.exe write it: the visible top-level
// windows, front first. Throws PixelInputError naming `source`.
std::vector<TopLevelLayout> parse_layout(std::string_view json, const std::string& source);
std::vector<TopLevelLayout> read_layout_file(const std::string& path);

} // namespace pixels
