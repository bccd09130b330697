#pragma once

#include "Window.h"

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

    // A window's messages and drawing come in runs: the window found last is kept at hand.
    Window* find(WindowHandle handle) const {
        if (handle == m_last && m_last_window) [[likely]]
            return m_last_window;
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

private:
    // Looked up without a copy of the shared pointer: lookups are frequent while drawing.
    const std::shared_ptr<Window>* entry(WindowHandle handle) const;
    Window* look_up(WindowHandle handle) const;

    std::vector<std::shared_ptr<Window>> m_windows;
    std::vector<WindowHandle> m_z_order;
    WindowHandle m_next = 0x00080012;
    mutable WindowHandle m_last = 0;
    mutable Window* m_last_window = nullptr;
};

} // namespace device
