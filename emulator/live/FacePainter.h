#pragma once

#include "Skin.h"

#include "device/Bitmap.h"
#include "device/Font.h"

#include <optional>
#include <string>
#include <vector>

namespace emulator {

// What the face shows besides the screen.
struct FaceState {
    std::optional<std::size_t> pressed; // the button held down
    std::vector<std::string> events;    // the last world events, oldest first
    std::optional<std::string> input;   // the keypad code being typed, after ':'
    bool paused = false;
};

// The face as the window shows it, one pixel for one of the screen's: the skin's picture
// (a plain face without one, with its buttons drawn), the screen in it, the buttons' labels,
// the held button framed, and the last world events, or the code being typed, where the skin
// writes them; a text too wide is shortened with "...".
// The text whole where it fits `width` pixels in the face's text size, else as much of it as
// fits with "..." after it, so that a shortened text is seen to be shortened.
std::u16string fit_text(const std::string& text, int width, const device::FontFace& font);

device::Bitmap paint_face(const Skin& skin, const device::Bitmap& screen,
                          const device::FontFace& font, const FaceState& state);

} // namespace emulator
