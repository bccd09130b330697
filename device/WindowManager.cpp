/*
 * Keeps the window tree and answers questions of place and ancestry about it. One list owns the
 * windows, while the z-order and the parent and child links hold handles that find() turns into
 * pointers. Creating and removing keep these in step, which is why the walks over stored handles
 * use find()'s result unchecked. Changes to the tree or the z-order also raise the layout count.
 */
#include "WindowManager.h"

#include "Text.h"

#include <algorithm>

namespace device {

Window& WindowManager::create(NewWindow request) {
    auto window = std::make_shared<Window>();
    window->handle = m_next;
    m_next += 0x20;
    window->class_name = std::move(request.class_name);
    window->text = std::move(request.text);
    window->style = request.style;
    window->ex_style = request.ex_style;
    window->id = request.id;
    window->owner = request.owner;
    window->rect = request.rect;
    // Without a parent, or with one that no longer exists, the window becomes a top-level one: it
    // loses the child style and goes to the front of the z-order.
    if (Window* parent = request.parent ? find(request.parent) : nullptr) {
        window->parent = parent->handle;
        parent->children.push_back(window->handle);
    } else {
        window->style &= ~Style::Child;
        m_z_order.insert(m_z_order.begin(), window->handle);
    }
    m_windows.push_back(window);
    layout_changed();
    return *window;
}

void WindowManager::remove(WindowHandle handle) {
    Window* window = find(handle);
    if (!window)
        return;
    // A copy, because each removed child erases itself from this window's own list during the
    // loop.
    std::vector<WindowHandle> children = window->children;
    for (WindowHandle child : children)
        remove(child);
    if (Window* parent = find(window->parent))
        std::erase(parent->children, handle);
    std::erase(m_z_order, handle);
    // The kept pointer must go before the window does, or find() would return a destroyed window.
    m_found.forget(handle);
    std::erase_if(m_windows, [handle](const auto& w) { return w->handle == handle; });
    layout_changed();
}

// The result points into m_windows, so it holds only until a window is created or removed.
const std::shared_ptr<Window>* WindowManager::entry(WindowHandle handle) const {
    if (handle == 0)
        return nullptr;
    for (const auto& window : m_windows) {
        if (window->handle == handle)
            return &window;
    }
    return nullptr;
}

Window* WindowManager::look_up(WindowHandle handle) const {
    const std::shared_ptr<Window>* window = entry(handle);
    if (!window)
        return nullptr;
    m_found.found(handle, window->get());
    return window->get();
}

// The caller becomes a co-owner: the window object outlives remove(), though it is no longer in
// the tree.
std::shared_ptr<Window> WindowManager::share(WindowHandle handle) const {
    const std::shared_ptr<Window>* window = entry(handle);
    return window ? *window : nullptr;
}

Window* WindowManager::find_by_class(std::u16string_view class_name) const {
    for (WindowHandle handle : m_z_order) {
        Window* window = find(handle);
        if (equal_ignoring_case(window->class_name, class_name))
            return window;
    }
    return nullptr;
}

void WindowManager::bring_to_front(WindowHandle top_level) {
    auto it = std::find(m_z_order.begin(), m_z_order.end(), top_level);
    if (it != m_z_order.end() && it != m_z_order.begin()) {
        // Moves one handle and keeps the order of the rest: A, B, C with C brought forward becomes
        // C, A, B.
        std::rotate(m_z_order.begin(), it, it + 1);
        layout_changed();
    }
}

Window* WindowManager::top_level_of(WindowHandle handle) const {
    Window* window = find(handle);
    while (window && window->parent)
        window = find(window->parent);
    return window;
}

// A window counts as its own descendant.
bool WindowManager::is_descendant(WindowHandle handle, WindowHandle ancestor) const {
    for (Window* window = find(handle); window; window = find(window->parent)) {
        if (window->handle == ancestor)
            return true;
    }
    return false;
}

// A child's rectangle is relative to its parent's client area.
Rect WindowManager::screen_rect(const Window& window) const {
    // Each parent adds its corner and its frame: a child at (5, 5) in a top-level window at (10,
    // 20) with a frame of 1 is at (16, 26).
    Rect rect = window.rect;
    for (Window* parent = find(window.parent); parent; parent = find(parent->parent))
        rect = rect.translated(parent->rect.x + parent->frame_width(),
                               parent->rect.y + parent->frame_width());
    return rect;
}

Rect WindowManager::client_screen_rect(const Window& window) const {
    Rect rect = screen_rect(window);
    Rect client = window.client_rect();
    return client.translated(rect.x, rect.y);
}

Window* WindowManager::top_level_at(Point point) const {
    for (WindowHandle handle : m_z_order) {
        Window* window = find(handle);
        // A top-level rectangle is already in screen coordinates. Disabled windows are found too,
        // so callers check for that.
        if (window->is_visible() && window->rect.contains(point))
            return window;
    }
    return nullptr;
}

Window* WindowManager::child_at(Window& window, Point point) const {
    // Where siblings overlap, the one created first wins. A hidden or disabled child is passed
    // over with everything inside it.
    for (WindowHandle handle : window.children) {
        Window* child = find(handle);
        if (child->is_visible() && child->is_enabled() && screen_rect(*child).contains(point))
            return child_at(*child, point);
    }
    return &window;
}

std::vector<WindowHandle> WindowManager::windows_of(ProcessId owner) const {
    std::vector<WindowHandle> handles;
    // Gives top-level windows only, front first.
    for (WindowHandle handle : m_z_order) {
        if (find(handle)->owner == owner)
            handles.push_back(handle);
    }
    return handles;
}

} // namespace device
