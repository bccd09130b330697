// The device's face in the window: where the screen sits, the buttons round it, and where
// the last events of the world are written. The default is a strip under the screen with
// the keypad's keys; a skin file gives a picture of a device's own front.
#pragma once

#include "DeviceKeys.h"

#include "device/Bitmap.h"
#include "device/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace emulator {

inline constexpr std::uint32_t kMenuCode = 0x800000C6;
inline constexpr std::uint32_t kBackCode = 0x8000007D;

// A button of the face: pressed with the mouse, held for as long as the button is.
struct SkinButton {
    device::Rect rect;
    std::string label;                                   // drawn in the middle of the button
    std::variant<std::uint32_t, const NamedKey*> action; // a keypad code, or a keyboard key
};

// A skin's picture is at most this many pixels a side: the screen at the largest scale,
// 8 x 320 x 480 = 2560 x 3840, with room round it. A larger one is refused before it is
// decoded, and before a window is made for it.
inline constexpr int kMostSkinSide = 4096;
// The window shows the face at its scale in at most this many pixels a side: the default
// face at the largest scale, 2560 x 4608, fits.
inline constexpr int kMostWindowSide = 4608;

struct Skin {
    std::optional<device::Bitmap> front; // the device's front; none: a plain face
    int width = 0;
    int height = 0;
    device::Point screen; // the screen's top left corner on the face
    std::vector<SkinButton> buttons;
    std::optional<device::Rect> events; // where the last world events are written
};

Skin default_skin();

// A skin file (TOML); null, with "FILE:LINE:COLUMN: what" in `error`, when it is bad.
std::optional<Skin> load_skin(const std::string& path, std::string* error);

// Why the face cannot be shown at the scale the command line asks for (0: the window's own
// choice, which fits the display), or null when it can.
std::optional<std::string> window_too_large(const Skin& skin, int scale);

} // namespace emulator
