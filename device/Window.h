#pragma once

#include "Bitmap.h"
#include "Geometry.h"
#include "Process.h"
#include "WindowMessages.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace device {

using WindowHandle = std::uint32_t;

struct Message {
    WindowHandle window = 0;
    std::uint32_t id = 0;
    std::uint64_t wparam = 0;
    std::int64_t lparam = 0;
};

// A window procedure: takes a message for its window and gives the message's result.
using WindowProcedure = std::function<std::int64_t(const Message&)>;

// What the predefined button class keeps for each button.
struct ButtonState {
    bool pressed = false;  // drawn pushed in
    bool tracking = false; // the pointer went down on it and has not come up yet
};

// The frame round a window's client area, the same width on every side, for its extended
// style: WS_EX_STATICEDGE's one line, or none. The device has no caption, border or scroll
// bars.
inline int frame_width_for(std::uint32_t ex_style) {
    return (ex_style & ExStyle::StaticEdge) ? 1 : 0;
}

// A window on the device: its class, text, styles, place in the window tree and
// geometry (relative to its parent's corner, or to the screen for a top-level window).
struct Window {
    WindowHandle handle = 0;
    std::u16string class_name;
    std::u16string text;
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    std::uint32_t id = 0;
    ProcessId owner = 0;
    WindowHandle parent = 0;
    std::vector<WindowHandle> children; // in creation order
    Rect rect;
    // Held where it stays while it runs, whatever replaces it meanwhile.
    std::shared_ptr<WindowProcedure> procedure;
    bool double_clicks = false;
    std::uint32_t font = 0;
    std::uint32_t big_icon = 0;
    std::uint32_t small_icon = 0;
    ButtonState button;
    // Painting: a top-level window's pixels, what its class erases the background with, and
    // whether it waits to be painted (and erased).
    std::shared_ptr<Bitmap> surface;
    std::optional<Color> background;
    bool needs_paint = false;
    bool needs_erase = false;

    int frame_width() const { return frame_width_for(ex_style); }
    // The client area, in the window's own coordinates (from its top-left corner).
    Rect client_rect() const {
        int frame = frame_width();
        return {frame, frame, std::max(rect.width - 2 * frame, 0),
                std::max(rect.height - 2 * frame, 0)};
    }

    bool is_visible() const { return (style & Style::Visible) != 0; }
    bool is_enabled() const { return (style & Style::Disabled) == 0; }
};

} // namespace device
