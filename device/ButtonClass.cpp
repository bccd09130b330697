// The predefined button class: a push button that reports a tap (pressed and released
// inside it) to its parent.
#include "WindowSystem.h"

namespace device {

namespace {

bool reports_double_clicks(const Window& button) {
    return (button.style & Style::ButtonNotify) != 0 ||
           (button.style & Style::ButtonTypeMask) == Style::ButtonOwnerDraw;
}

void notify_parent(WindowSystem& system, const Window& button, std::uint32_t code) {
    system.send(button.parent, MessageId::Command, make_wparam(button.id, code), button.handle);
}

} // namespace

WindowProcedure button_procedure(WindowSystem& system, WindowHandle handle) {
    return [&system, handle](const Message& message) -> std::int64_t {
        Window* button = system.windows().find(handle);
        if (!button)
            return 0;
        switch (message.id) {
        case MessageId::LButtonDblClk:
            if (reports_double_clicks(*button)) {
                notify_parent(system, *button, ButtonNotification::DoubleClicked);
                return 0;
            }
            [[fallthrough]];
        case MessageId::LButtonDown:
            system.set_capture(handle);
            button->button.tracking = true;
            system.set_focus(handle);
            system.send(handle, MessageId::ButtonSetState, 1);
            return 0;
        case MessageId::LButtonUp: {
            if (!button->button.tracking)
                return 0;
            button->button.tracking = false;
            system.release_capture();
            system.send(handle, MessageId::ButtonSetState, 0);
            Point point{static_cast<int>(static_cast<std::int16_t>(low_word(message.lparam))),
                        static_cast<int>(static_cast<std::int16_t>(high_word(message.lparam)))};
            Rect client{0, 0, button->rect.width, button->rect.height};
            if (client.contains(point))
                notify_parent(system, *button, ButtonNotification::Clicked);
            return 0;
        }
        case MessageId::ButtonSetState:
            button->button.pressed = message.wparam != 0;
            return 0;
        case MessageId::ButtonGetState:
            return button->button.pressed ? 0x0004 : 0;
        case MessageId::SetFocus:
            if (button->style & Style::ButtonNotify)
                notify_parent(system, *button, ButtonNotification::SetFocus);
            return 0;
        case MessageId::KillFocus:
            if (button->style & Style::ButtonNotify)
                notify_parent(system, *button, ButtonNotification::KillFocus);
            return 0;
        case MessageId::GetDlgCode:
            return DialogCode::Button;
        default:
            return system.default_procedure(message);
        }
    };
}

} // namespace device
