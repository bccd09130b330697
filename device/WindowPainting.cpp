// Invalidation, WM_PAINT, the other programs' placeholder windows and the screen.
#include "WindowSystem.h"

#include "Font.h"
#include "Text.h"

namespace device {

namespace {

inline constexpr Color kPlaceholderFace{236, 233, 216};
inline constexpr Color kPlaceholderDisabled{168, 168, 168};
inline constexpr Color kPlaceholderBorder{0, 0, 0};

void mark(WindowManager& windows, Window& window, bool erase) {
    window.needs_paint = true;
    window.needs_erase = window.needs_erase || erase;
    for (WindowHandle child : window.children)
        mark(windows, *windows.find(child), erase);
}

// The first shown window of the tree that waits to be painted, parents before children.
const Window* first_invalid(const WindowManager& windows, const Window& window) {
    if (!window.is_visible())
        return nullptr;
    if (window.needs_paint)
        return &window;
    for (WindowHandle child : window.children) {
        if (const Window* found = first_invalid(windows, *windows.find(child)))
            return found;
    }
    return nullptr;
}

} // namespace

void WindowSystem::invalidate(WindowHandle handle, bool erase) {
    Window* window = m_windows.find(handle);
    if (!window)
        return;
    if (!is_system_window(*window)) {
        paint_placeholder(*window);
        return;
    }
    mark(m_windows, *window, erase);
    m_paint_pending = true;
}

// Front windows first.
std::optional<Message> WindowSystem::next_paint() const {
    for (WindowHandle handle : m_windows.z_order()) {
        const Window* top = m_windows.find(handle);
        if (!is_system_window(*top))
            continue;
        if (const Window* invalid = first_invalid(m_windows, *top))
            return Message{invalid->handle, MessageId::Paint, 0, 0};
    }
    return std::nullopt;
}

std::uint32_t WindowSystem::begin_paint(WindowHandle handle) {
    Window* window = m_windows.find(handle);
    if (!window)
        return 0;
    bool erase = window->needs_erase;
    window->needs_paint = false;
    window->needs_erase = false;
    std::uint32_t dc = m_gdi.create_window_dc(handle);
    if (erase) {
        paint_frame(*window);
        send(handle, MessageId::EraseBackground, dc);
    }
    return dc;
}

// The frame is drawn where the client area is erased, before it: a sunken outer edge in the
// system colours, the shadow on the top and left, the highlight on the bottom and right.
void WindowSystem::paint_frame(const Window& window) {
    if (!window.frame_width())
        return;
    std::uint32_t dc = m_gdi.create_window_dc(window.handle, true);
    m_gdi.draw_edge(dc, {0, 0, window.rect.width, window.rect.height}, EdgeFlags::SunkenOuter,
                    EdgeFlags::Left | EdgeFlags::Top | EdgeFlags::Right | EdgeFlags::Bottom);
    m_gdi.delete_dc(dc);
}

void WindowSystem::erase_now(WindowHandle handle) {
    Window* window = m_windows.find(handle);
    if (!window || !window->needs_erase)
        return;
    window->needs_erase = false;
    paint_frame(*window);
    std::uint32_t dc = m_gdi.create_window_dc(handle);
    send(handle, MessageId::EraseBackground, dc);
    m_gdi.delete_dc(dc);
}

void WindowSystem::end_paint(WindowHandle, std::uint32_t dc) {
    m_gdi.delete_dc(dc);
}

// Another program's window as a plain labelled panel: its class, and whether it takes
// input, at the bottom of the window.
void WindowSystem::paint_placeholder(Window& window) {
    if (!window.surface)
        return;
    Bitmap& surface = *window.surface;
    Painter paint(surface, {0, 0}, surface.rect());
    paint.fill_rect(surface.rect(), window.is_enabled() ? kPlaceholderFace : kPlaceholderDisabled);
    Rect frame = surface.rect();
    paint.fill_rect({0, 0, frame.width, 1}, kPlaceholderBorder);
    paint.fill_rect({0, frame.height - 1, frame.width, 1}, kPlaceholderBorder);
    paint.fill_rect({0, 0, 1, frame.height}, kPlaceholderBorder);
    paint.fill_rect({frame.width - 1, 0, 1, frame.height}, kPlaceholderBorder);
    const FontFace* face = m_gdi.face();
    if (!face)
        return;
    const int height = Gdi::kSystemFontHeight;
    FontFace::Metrics metrics = face->metrics(height);
    std::u16string lines[] = {window.class_name,
                              window.is_enabled() ? u"enabled" : u"disabled (locked)"};
    // At the bottom, where a dialog of the system at the top of the screen leaves it seen.
    int top = frame.height - 2 * metrics.height - 8;
    for (const std::u16string& line : lines) {
        int left = (frame.width - face->text_width(line, height)) / 2;
        paint.draw_text(left, top + metrics.ascent, line, *face, height, SystemColor::Text);
        top += metrics.height;
    }
}

Bitmap WindowSystem::compose_screen() const {
    if (!m_device_facts.screen_on())
        return Bitmap(kScreen.width, kScreen.height, Color{0, 0, 0});
    Bitmap screen(kScreen.width, kScreen.height, SystemColor::Desktop);
    Painter paint(screen, {0, 0}, screen.rect());
    const auto& order = m_windows.z_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Window* window = m_windows.find(*it);
        if (window->is_visible() && window->surface)
            paint.stretch_blit(*window->surface, window->surface->rect(), window->rect);
    }
    return screen;
}

} // namespace device
