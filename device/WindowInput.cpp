// Keyboard and pointer input: which thread it goes to is decided when it happens, which
// window of the system's thread it is for when the thread takes it.
#include "WindowSystem.h"

namespace device {

namespace {

// Packs a repeat count of 1, the scan code in bits 16 to 23, the extended flag in bit 24 and, for
// a release, bits 30 and 31. Releasing scan code 0x1C gives 0xC01C0001, which stays positive in
// the 64-bit result.
std::int64_t key_lparam(std::uint32_t scan_code, bool up, bool extended) {
    std::uint32_t value = 1 | ((scan_code & 0xFF) << 16);
    if (extended)
        value |= 1u << 24;
    if (up)
        value |= (1u << 30) | (1u << 31);
    return static_cast<std::int64_t>(value);
}

} // namespace

// The Shift state the dialog keys see is that of the key message being handled, so it
// changes when the system's thread takes a Shift key, not when the key happens.
void WindowSystem::key_event(std::uint32_t virtual_key, std::uint32_t scan_code, bool up,
                             bool extended) {
    Window* front = m_windows.find(m_active);
    if (!front) {
        note("key_reached_no_window");
        return;
    }
    if (!is_system_window(*front)) {
        send(front->handle, up ? MessageId::KeyUp : MessageId::KeyDown, virtual_key,
             key_lparam(scan_code, up, extended));
        return;
    }
    // No window handle is stored: the active window and the focus may change before translate()
    // reads the event.
    InputEvent event;
    event.kind = up ? InputEvent::Kind::KeyUp : InputEvent::Kind::KeyDown;
    event.key = virtual_key;
    event.scan_code = scan_code;
    event.extended = extended;
    event.time = m_clock.now();
    m_messages.post_input(event);
}

// A tap on a window that is not in front brings it there.
void WindowSystem::activate_by_tap(WindowHandle top_level) {
    if (top_level == m_active)
        return;
    m_windows.bring_to_front(top_level);
    activate(top_level, ActivateState::ClickActive);
    note_screen();
}

void WindowSystem::pointer_event(Point point, bool up) {
    // A window holding the capture gets the pointer wherever the point lies; the hit test is only
    // for when there is none.
    Window* target = m_windows.find(m_capture);
    if (!target)
        target = m_windows.top_level_at(point);
    if (!target) {
        note("tap_reached_no_window",
             {{"x", trace::Value::integer(point.x)}, {"y", trace::Value::integer(point.y)}});
        return;
    }
    if (!is_system_window(*target)) {
        // Checked before activation, so a tap on a disabled window does not bring it to the front
        // either.
        if (!target->is_enabled()) {
            note("tap_ignored_by_disabled_window", {{"window", window_facts(*target)}});
            return;
        }
        if (!up)
            activate_by_tap(target->handle);
        Rect rect = m_windows.client_screen_rect(*target);
        send(target->handle, up ? MessageId::LButtonUp : MessageId::LButtonDown, 0,
             make_lparam(point.x - rect.x, point.y - rect.y));
        return;
    }
    InputEvent event;
    event.kind = up ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerDown;
    // Still in screen coordinates, since translate() looks for the window again.
    event.point = point;
    event.time = m_clock.now();
    m_messages.post_input(event);
}

// Gives the message for the system's thread to handle, or nothing when no window takes the event
// or when it was dispatched here to another program's window.
std::optional<Message> WindowSystem::translate(const InputEvent& event) {
    bool up = event.kind == InputEvent::Kind::KeyUp || event.kind == InputEvent::Kind::PointerUp;
    if (event.kind == InputEvent::Kind::KeyDown || event.kind == InputEvent::Kind::KeyUp) {
        // Done before the window lookup, so the Shift state stays right even when no window is
        // active.
        if (event.key == VirtualKey::Shift)
            m_shift_down = !up;
        Window* front = m_windows.find(m_active);
        if (!front)
            return std::nullopt;
        // The focus counts only while it lies inside the active window; otherwise the key goes to
        // the top-level window itself.
        WindowHandle target =
            m_focus && m_windows.top_level_of(m_focus) == front ? m_focus : front->handle;
        Message message{target, up ? MessageId::KeyUp : MessageId::KeyDown, event.key,
                        key_lparam(event.scan_code, up, event.extended)};
        // Another program's window may have become active since the event was queued.
        if (!is_system_window(*front)) {
            dispatch(message);
            return std::nullopt;
        }
        return message;
    }

    Window* target = m_windows.find(m_capture);
    if (!target) {
        Window* top = m_windows.top_level_at(event.point);
        if (!top || !top->is_enabled())
            return std::nullopt;
        if (!up)
            activate_by_tap(top->handle);
        target = m_windows.child_at(*top, event.point);
    }
    std::uint32_t id = up ? MessageId::LButtonUp : MessageId::LButtonDown;
    if (!up) {
        // The second press must hit the same window within kDoubleClickTime, measured between the
        // times the events happened, not when they were taken. Clearing the remembered window
        // makes a third quick press an ordinary one, which can then start a new pair.
        bool second = target->double_clicks && target->handle == m_last_down_window &&
                      event.time - m_last_down_time <= kDoubleClickTime;
        if (second) {
            id = MessageId::LButtonDblClk;
            m_last_down_window = 0;
        } else {
            m_last_down_window = target->handle;
            m_last_down_time = event.time;
        }
    }
    // Pointer messages carry client coordinates: with the client corner at (10, 20), a tap at (15,
    // 50) is sent as (5, 30).
    Rect rect = m_windows.client_screen_rect(*target);
    Message message{target->handle, id, 0,
                    make_lparam(event.point.x - rect.x, event.point.y - rect.y)};
    if (!is_system_window(*target)) {
        dispatch(message);
        return std::nullopt;
    }
    return message;
}

} // namespace device
