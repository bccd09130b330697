// The predefined button class: a push button that reports a tap (pressed and released
// inside it) to its parent.
#include "ButtonClass.h"

namespace device {

namespace {

// Decides what the second press of a double tap means: a notification of its own, or an ordinary
// press. The button type is a value under a mask, not a single flag, so it is compared whole.
bool reports_double_clicks(const Window& button) {
    return (button.style & Style::ButtonNotify) != 0 ||
           (button.style & Style::ButtonTypeMask) == Style::ButtonOwnerDraw;
}

// The button's id and the code travel together in wparam and its handle in lparam, so a parent
// with several buttons can tell which one speaks and why.
void notify_parent(WindowSystem& system, const Window& button, std::uint32_t code) {
    system.send(button.parent, MessageId::Command, make_wparam(button.id, code), button.handle);
}

bool is_owner_drawn(const Window& button) {
    return (button.style & Style::ButtonTypeMask) == Style::ButtonOwnerDraw;
}

// Worked out afresh from the window and the system's focus at each drawing, so a caller must
// change the pressed flag before it draws. The flags combine: a pressed button with the focus
// gives Selected and Focus together.
std::uint32_t item_state(const WindowSystem& system, const Window& button) {
    std::uint32_t state = 0;
    if (button.button.pressed)
        state |= OwnerDraw::Selected;
    if (!button.is_enabled())
        state |= OwnerDraw::Disabled;
    if (system.focus() == button.handle)
        state |= OwnerDraw::Focus;
    return state;
}

// The parent gets the address of a local structure in lparam, so it may use it only while it
// handles the message. The caller owns the dc and ends or deletes it afterwards.
void ask_parent_to_draw(WindowSystem& system, Gdi& gdi, const Window& button, std::uint32_t dc,
                        std::uint32_t action) {
    DrawItemData item;
    item.control_type = OwnerDraw::TypeButton;
    item.control_id = button.id;
    item.item_action = action;
    item.item_state = item_state(system, button);
    item.item_window = button.handle;
    item.dc = dc;
    item.right = button.client_rect().width;
    item.bottom = button.client_rect().height;
    // As the parent's default colours for a button would leave it.
    if (DeviceContext* context = gdi.context(dc))
        context->background = SystemColor::Face;
    system.send(button.parent, MessageId::DrawItem, button.id,
                reinterpret_cast<std::intptr_t>(&item));
}

// A window flagged visible is still hidden if one of its ancestors is, so the whole parent chain
// is walked until no parent is found.
bool is_on_screen(const WindowManager& windows, const Window& window) {
    for (const Window* at = &window; at; at = windows.find(at->parent)) {
        if (!at->is_visible())
            return false;
    }
    return true;
}

// An owner-drawn button on the screen has a change of its focus or of its pushed state
// drawn as it happens; a hidden one shows it when it is painted.
void draw_change(WindowSystem& system, Gdi& gdi, const Window& button, std::uint32_t action) {
    if (!is_owner_drawn(button) || !is_on_screen(system.windows(), button)) {
        system.invalidate(button.handle);
        return;
    }
    // This drawing happens outside a paint, so it needs a window dc of its own, deleted once the
    // parent has drawn.
    std::uint32_t dc = gdi.create_window_dc(button.handle);
    ask_parent_to_draw(system, gdi, button, dc, action);
    gdi.delete_dc(dc);
}

// An owner-drawn button asks its parent to draw it; the others draw a plain push button.
void paint(WindowSystem& system, Gdi& gdi, WindowHandle handle) {
    std::uint32_t dc = system.begin_paint(handle);
    const Window* button = system.windows().find(handle);
    // The button is looked up after begin_paint, and if it is gone by then the paint is still
    // ended with the same dc.
    if (!button) {
        system.end_paint(handle, dc);
        return;
    }
    Rect client{0, 0, button->client_rect().width, button->client_rect().height};
    std::uint32_t state = item_state(system, *button);
    if (is_owner_drawn(*button)) {
        ask_parent_to_draw(system, gdi, *button, dc, OwnerDraw::DrawEntire);
    } else {
        gdi.fill(dc, client, SystemColor::Face);
        gdi.draw_edge(dc, client, (state & OwnerDraw::Selected) ? 0x000A : 0x0005, 0x000F);
        if (DeviceContext* context = gdi.context(dc)) {
            context->background = SystemColor::Face;
            context->text = button->is_enabled() ? SystemColor::Text : SystemColor::GrayText;
        }
        gdi.draw_text(dc, button->text, client,
                      TextFormat::Center | TextFormat::VCenter | TextFormat::SingleLine);
        // The focus rectangle lies 3 pixels inside each side: a client area of 80 by 24 gets one
        // of 74 by 18 at (3, 3).
        if (state & OwnerDraw::Focus)
            gdi.draw_focus_rect(dc, {3, 3, client.width - 6, client.height - 6});
    }
    system.end_paint(handle, dc);
}

// Makes the procedure for one button. It keeps the handle, not a pointer, and finds the window
// anew for each message, answering 0 once it no longer exists. The system and the Gdi are held by
// reference and must outlive it.
WindowProcedure button_procedure(WindowSystem& system, Gdi& gdi, WindowHandle handle) {
    return [&system, &gdi, handle](const Message& message) -> std::int64_t {
        Window* button = system.windows().find(handle);
        if (!button)
            return 0;
        switch (message.id) {
        case MessageId::LButtonDblClk:
            // A reported double tap starts no tracking, so the release after it is ignored: two
            // quick taps give Clicked, then DoubleClicked. Other buttons fall through and take the
            // second press as a new one, giving Clicked twice.
            if (reports_double_clicks(*button)) {
                notify_parent(system, *button, ButtonNotification::DoubleClicked);
                return 0;
            }
            [[fallthrough]];
        case MessageId::LButtonDown:
            // With the capture, the release comes here even when the pointer has left the button,
            // so the pressed look can be undone.
            system.set_capture(handle);
            button->button.tracking = true;
            system.set_focus(handle);
            system.send(handle, MessageId::ButtonSetState, 1);
            return 0;
        case MessageId::LButtonUp: {
            // A release counts only after a press that began on this button; one that was pressed
            // elsewhere and let go here does nothing.
            if (!button->button.tracking)
                return 0;
            button->button.tracking = false;
            system.release_capture();
            system.send(handle, MessageId::ButtonSetState, 0);
            // Coordinates are signed, since a captured release may lie left of or above the
            // button: a low word of 0xFFFB is -5, not 65531.
            Point point{static_cast<int>(static_cast<std::int16_t>(low_word(message.lparam))),
                        static_cast<int>(static_cast<std::int16_t>(high_word(message.lparam)))};
            Rect client{0, 0, button->client_rect().width, button->client_rect().height};
            // The parent hears of the click last, when the capture is released and the button is
            // drawn up again. A release outside resets the button in the same way but reports
            // nothing.
            if (client.contains(point))
                notify_parent(system, *button, ButtonNotification::Clicked);
            return 0;
        }
        case MessageId::ButtonSetState:
            // Only a real change is drawn, so setting the same state twice costs nothing. The flag
            // is stored first because the drawing reads it.
            if (button->button.pressed != (message.wparam != 0)) {
                button->button.pressed = message.wparam != 0;
                draw_change(system, gdi, *button, OwnerDraw::SelectionChanged);
            }
            return 0;
        case MessageId::Paint:
            paint(system, gdi, handle);
            return 0;
        case MessageId::Enable:
            // Even an owner-drawn button waits for its next paint here, where the new enabled
            // state is read.
            system.invalidate(handle);
            return 0;
        case MessageId::SetText: {
            std::int64_t result = system.default_procedure(message);
            // The default procedure handles the text first, so the drawing comes after it, and the
            // button is found again in case it did not survive the call.
            if (Window* changed = system.windows().find(handle))
                draw_change(system, gdi, *changed, OwnerDraw::DrawEntire);
            return result;
        }
        case MessageId::ButtonGetState:
            return button->button.pressed ? 0x0004 : 0;
        case MessageId::SetFocus:
            draw_change(system, gdi, *button, OwnerDraw::FocusChanged);
            // The focus look changes for every button, but the parent is told only if the style
            // asks for notifications.
            if (button->style & Style::ButtonNotify)
                notify_parent(system, *button, ButtonNotification::SetFocus);
            return 0;
        case MessageId::KillFocus:
            draw_change(system, gdi, *button, OwnerDraw::FocusChanged);
            // Drawn again in full at the next paint, without erasing.
            system.invalidate(handle, false);
            if (button->style & Style::ButtonNotify)
                notify_parent(system, *button, ButtonNotification::KillFocus);
            return 0;
        case MessageId::GetDlgCode:
            return DialogCode::Button;
        case MessageId::EraseBackground:
            // The button paints all of itself; erasing first would only make it flicker.
            return 1;
        default:
            return system.default_procedure(message);
        }
    };
}

constexpr char16_t kButtonClass[] = u"Button";

} // namespace

// Each button gets its own procedure, bound to its handle, from the factory registered here.
void register_button_class(WindowSystem& system, Gdi& gdi) {
    system.register_class(kButtonClass, {[&system, &gdi](WindowHandle button) {
                                             return button_procedure(system, gdi, button);
                                         },
                                         std::nullopt, true});
}

} // namespace device
