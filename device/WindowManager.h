#pragma once

#include "RecentlyFound.h"
#include "Window.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace device {

// The window tree: every window by handle, the top-level windows in z-order (front
// first) and each window's children in creation order.
class WindowManager {
public:
    struct NewWindow {
        std::u16string class_name;
        std::u16string text;
        std::uint32_t style = 0;
        std::uint32_t ex_style = 0;
        std::uint32_t id = 0;
        ProcessId owner = 0;
        WindowHandle parent = 0;
        Rect rect;
    };

    // New top-level windows go in front.
    Window& create(NewWindow request);
    // Takes the window and its descendants out of the tree; children first.
    void remove(WindowHandle handle);

    // A window's messages and drawing come in runs over the same few windows: the windows
    // found last are kept at hand.
    Window* find(WindowHandle handle) const {
        if (Window* found = m_found.find(handle)) [[likely]]
            return found;
        return look_up(handle);
    }
    std::shared_ptr<Window> share(WindowHandle handle) const;
    // The first top-level window of that class in z-order, whichever process owns it.
    Window* find_by_class(std::u16string_view class_name) const;
    const std::vector<WindowHandle>& z_order() const { return m_z_order; }
    void bring_to_front(WindowHandle top_level);

    Window* top_level_of(WindowHandle handle) const;
    bool is_descendant(WindowHandle handle, WindowHandle ancestor) const;
    // The window's rectangle on the screen, frame included, and its client area there.
    Rect screen_rect(const Window& window) const;
    Rect client_screen_rect(const Window& window) const;
    // The front-most visible top-level window at the point.
    Window* top_level_at(Point point) const;
    // The deepest visible, enabled child of `window` at the point, or `window` itself.
    Window* child_at(Window& window, Point point) const;
    std::vector<WindowHandle> windows_of(ProcessId owner) const;

    // Goes up with every change that can move a window on its top-level window's surface,
    // resize or hide it, or take it or its surface away: what is worked out from the window
    // tree for drawing holds while it stays the same. A window's rectangle, frame, parent
    // and surface are set as it is made; whatever changes them later calls layout_changed().
    std::uint64_t layout() const { return m_layout; }
    void layout_changed() { ++m_layout; }

private:
    // Looked up without a copy of the shared pointer: lookups are frequent while drawing.
    const std::shared_ptr<Window>* entry(WindowHandle handle) const;
    Window* look_up(WindowHandle handle) const;

    // In the order they were made, which is the order of their handles.
    std::vector<std::shared_ptr<Window>> m_windows;
    std::vector<WindowHandle> m_z_order;
    WindowHandle m_next = 0x00080012;
    std::uint64_t m_layout = 1;
    // The windows found last; window handles go up in steps of 0x20. A handle is not given
    // out again, so a kept window stays good until it is removed.
    mutable RecentlyFound<Window, 32, 5> m_found;
};

} // namespace device
