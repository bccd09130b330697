#include "FacePainter.h"

#include "device/Painter.h"
#include "device/Text.h"

#include <algorithm>
#include <cstdint>

namespace emulator {

namespace {

constexpr int kTextSize = 13;
constexpr int kLineHeight = 15;
constexpr device::Color kFace{0xE0, 0xDF, 0xDB};
constexpr device::Color kButton{0xD4, 0xD0, 0xC8};
constexpr device::Color kButtonHeld{0xA8, 0xA4, 0x9C};
constexpr device::Color kEdge{0x40, 0x40, 0x40};
constexpr device::Color kText{0x10, 0x10, 0x10};

void frame(device::Painter& paint, device::Rect rect, int width, device::Color colour) {
    paint.fill_rect({rect.x, rect.y, rect.width, width}, colour);
    paint.fill_rect({rect.x, rect.y + rect.height - width, rect.width, width}, colour);
    paint.fill_rect({rect.x, rect.y, width, rect.height}, colour);
    paint.fill_rect({rect.x + rect.width - width, rect.y, width, rect.height}, colour);
}

// As much of the text as fits the width, whole characters.
std::u16string fitted(const std::string& text, int width, const device::FontFace& font) {
    std::u16string line = device::to_utf16(text);
    while (!line.empty() && font.text_width(line, kTextSize) > width)
        line.pop_back();
    return line;
}

} // namespace

device::Bitmap paint_face(const Skin& skin, const device::Bitmap& screen,
                          const device::FontFace& font, const FaceState& state) {
    device::Bitmap face = skin.front ? *skin.front : device::Bitmap(skin.width, skin.height, kFace);
    device::Painter paint(face, {0, 0}, face.rect());
    // Only what falls on the face: a skin is checked to hold the screen, but a face never
    // writes outside its picture whatever it is given.
    std::int64_t x = skin.screen.x;
    std::int64_t y = skin.screen.y;
    auto left = static_cast<int>(std::clamp<std::int64_t>(-x, 0, screen.width()));
    auto right = static_cast<int>(std::clamp<std::int64_t>(face.width() - x, left, screen.width()));
    auto top = static_cast<int>(std::clamp<std::int64_t>(-y, 0, screen.height()));
    auto bottom =
        static_cast<int>(std::clamp<std::int64_t>(face.height() - y, top, screen.height()));
    for (int row = top; row < bottom && left < right; ++row) {
        const device::Color* from = screen.row(row);
        std::copy(from + left, from + right,
                  face.row(static_cast<int>(y + row)) + static_cast<int>(x + left));
    }
    int ascent = font.metrics(kTextSize).ascent;
    for (std::size_t i = 0; i < skin.buttons.size(); ++i) {
        const SkinButton& button = skin.buttons[i];
        bool held = state.pressed == i;
        if (!skin.front) {
            paint.fill_rect(button.rect, held ? kButtonHeld : kButton);
            frame(paint, button.rect, 1, kEdge);
            std::u16string label = fitted(button.label, button.rect.width - 4, font);
            int left = button.rect.x + (button.rect.width - font.text_width(label, kTextSize)) / 2;
            int top = button.rect.y + (button.rect.height - kLineHeight) / 2;
            paint.draw_text(left, top + ascent, label, font, kTextSize, kText);
        } else if (held) {
            frame(paint, button.rect, 2, kEdge);
        }
    }
    if (skin.events) {
        const device::Rect& area = *skin.events;
        std::vector<std::string> lines;
        if (state.paused)
            lines.push_back("Paused: F5 goes on");
        if (state.input)
            lines.push_back("Keypad code: " + *state.input + "_  (Enter sends, Escape cancels)");
        std::size_t room = static_cast<std::size_t>(std::max(area.height / kLineHeight, 0));
        std::size_t left = room > lines.size() ? room - lines.size() : 0;
        for (std::size_t i = state.events.size() > left ? state.events.size() - left : 0;
             i < state.events.size(); ++i)
            lines.push_back(state.events[i]);
        if (lines.size() > room)
            lines.resize(room);
        for (std::size_t i = 0; i < lines.size(); ++i)
            paint.draw_text(area.x, area.y + static_cast<int>(i) * kLineHeight + ascent,
                            fitted(lines[i], area.width, font), font, kTextSize, kText);
    }
    return face;
}

} // namespace emulator
