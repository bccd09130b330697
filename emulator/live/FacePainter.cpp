/*
 * Composes the whole picture of the device in one bitmap, later layers over earlier ones: the
 * skin's picture or a flat colour, then the device screen, the buttons with their labels, and last
 * the lines of the event area. Labels and event lines both pass through fit_text, which measures
 * at the same fixed text size the drawing uses. Nothing is kept between calls: what is pressed,
 * paused or typed comes in with the state.
 */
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

// The bands lie inside the rectangle and share its corners: width 2 on a 20 by 10 button leaves 16
// by 6 clear.
void frame(device::Painter& paint, device::Rect rect, int width, device::Color colour) {
    paint.fill_rect({rect.x, rect.y, rect.width, width}, colour);
    paint.fill_rect({rect.x, rect.y + rect.height - width, rect.width, width}, colour);
    paint.fill_rect({rect.x, rect.y, width, rect.height}, colour);
    paint.fill_rect({rect.x + rect.width - width, rect.y, width, rect.height}, colour);
}

} // namespace

std::u16string fit_text(const std::string& text, int width, const device::FontFace& font) {
    std::u16string line = device::to_utf16(text);
    if (font.text_width(line, kTextSize) <= width)
        return line;
    const std::u16string ellipsis = u"...";
    // The longest start that fits with the ellipsis, found by halving.
    std::size_t fits = 0;
    std::size_t beyond = line.size();
    // `fits` is taken to fit and `beyond` not to. With 10 characters of which 6 fit, the middles
    // 5, 7 and 6 are tried, and the loop ends at 6.
    while (beyond - fits > 1) {
        std::size_t middle = (fits + beyond) / 2;
        if (font.text_width(line.substr(0, middle) + ellipsis, kTextSize) <= width)
            fits = middle;
        else
            beyond = middle;
    }
    // Length 0 was assumed, not measured: where even the dots are too wide, the text is dropped.
    if (fits == 0 && font.text_width(ellipsis, kTextSize) > width)
        return {};
    return line.substr(0, fits) + ellipsis;
}

namespace {

// The label in the middle of the button.
void draw_label(device::Painter& paint, const SkinButton& button, const device::FontFace& font) {
    if (button.label.empty())
        return;
    std::u16string label = fit_text(button.label, button.rect.width - 4, font);
    int left = button.rect.x + (button.rect.width - font.text_width(label, kTextSize)) / 2;
    int top = button.rect.y + (button.rect.height - kLineHeight) / 2;
    paint.draw_text(left, top + font.metrics(kTextSize).ascent, label, font, kTextSize, kText);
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
    // The sums are done in 64 bits so that an extreme position cannot overflow. A screen 320 wide
    // at x -20 on a face 200 wide gives left 20 and right 220, which land on face columns 0 to
    // 199. A screen wholly outside gives left equal to right, and nothing is copied.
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
        } else if (held) {
            frame(paint, button.rect, 2, kEdge);
        }
        draw_label(paint, button, font);
    }
    if (skin.events) {
        const device::Rect& area = *skin.events;
        std::vector<std::string> lines;
        if (state.paused)
            lines.push_back("Paused: F5 goes on");
        if (state.input)
            lines.push_back("Keypad code: " + *state.input + "_  (Enter sends, Escape cancels)");
        std::size_t room = static_cast<std::size_t>(std::max(area.height / kLineHeight, 0));
        // The status lines come first and the newest events get what is left: a height of 50 has
        // room for 3 lines, so while paused, 2 of 5 events are shown, from index 3. The comparison
        // keeps the unsigned difference from wrapping.
        std::size_t left = room > lines.size() ? room - lines.size() : 0;
        for (std::size_t i = state.events.size() > left ? state.events.size() - left : 0;
             i < state.events.size(); ++i)
            lines.push_back(state.events[i]);
        // Needed where the status lines alone exceed the room; the pause line, being first, is the
        // last to go.
        if (lines.size() > room)
            lines.resize(room);
        for (std::size_t i = 0; i < lines.size(); ++i)
            paint.draw_text(area.x, area.y + static_cast<int>(i) * kLineHeight + ascent,
                            fit_text(lines[i], area.width, font), font, kTextSize, kText);
    }
    return face;
}

} // namespace emulator
