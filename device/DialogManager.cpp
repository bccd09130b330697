/*
 * Makes dialogs from their templates and runs their keyboard handling and their end. Creating one
 * scales the template's units to pixels, makes the window and its controls, and then lets the
 * program's procedure initialise it. The state of a dialog is entered under its handle while the
 * window is being created, and the procedure, font, saved focus and result are all kept there.
 * Navigation keys become commands or focus moves along the order of the dialog's children; other
 * messages are dispatched as usual. Ending a dialog only marks and hides it, leaving its
 * destruction to the modal loop.
 */
#include "DialogManager.h"

#include "Font.h"

#include <algorithm>

namespace device {

namespace {

// Bits of a control's answer to GetDlgCode: the keys it wants for itself, which the dialog then
// leaves alone.
inline constexpr std::int64_t kWantAllKeys = 0x0004;
inline constexpr std::int64_t kWantTab = 0x0002;
inline constexpr std::int64_t kWantArrows = 0x0001;
// Dialog base units of the system font, for a template without DS_SETFONT.
inline constexpr DialogManager::BaseUnits kSystemFontUnits{8, 16};

// Rounds to the nearest whole number, halves away from zero: 7 * 6 / 4 is 10.5 and gives 11, and
// -7 gives -11. The product is made in a wider type so that it cannot overflow; the denominator
// must be positive.
int mul_div(int number, int numerator, int denominator) {
    long long product = static_cast<long long>(number) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

} // namespace

DialogManager::DialogManager(WindowSystem& windows, Gdi& gdi, GraphicsObjectTable& graphics)
    : m_windows(windows), m_gdi(gdi), m_graphics(graphics) {
    register_dialog_class();
}

DialogManager::BaseUnits DialogManager::base_units(const DialogTemplate& dialog) const {
    if (!(dialog.style & Style::DialogSetFont))
        return kSystemFontUnits;
    const FontFace* face = m_gdi.face();
    if (!face)
        return kSystemFontUnits;
    FontFace::Metrics metrics = face->metrics(pixels_for_points(dialog.point_size));
    // Divides the width by 52, rounded to nearest: 312 gives 6, and 338, which is 6.5 times 52,
    // gives 7.
    return {(metrics.letters_width / 26 + 1) / 2, metrics.height};
}

// Four horizontal units make one base width and eight vertical units one base height. Each value
// is rounded by itself: with a base width of 6, x 1 and width 1 both become 2, though two units
// together are 3 pixels.
Rect DialogManager::to_pixels(BaseUnits units, int x, int y, int width, int height) {
    return {mul_div(x, units.x, 4), mul_div(y, units.y, 8), mul_div(width, units.x, 4),
            mul_div(height, units.y, 8)};
}

// Gives 0 when no dialog results. A template naming its own class is refused with a text in error,
// which must then not be null.
WindowHandle DialogManager::create(ProcessId owner, std::span<const std::uint8_t> data,
                                   WindowHandle parent, WindowProcedure dialog_procedure,
                                   std::int64_t init_param, std::string* error) {
    std::optional<DialogTemplate> dialog = parse_dialog_template(data, error);
    if (!dialog)
        return 0;
    if (!dialog->class_name.empty()) {
        *error = "a dialog of its own window class";
        return 0;
    }
    BaseUnits units = base_units(*dialog);
    std::uint32_t font = 0;
    if (dialog->style & Style::DialogSetFont)
        font = m_graphics.add(
            std::make_unique<Font>(dialog->face_name, pixels_for_points(dialog->point_size)));

    WindowManager::NewWindow request;
    request.class_name = kDialogClass;
    request.text = dialog->caption;
    // Kept hidden until the controls exist and the program has initialised them; the template's
    // own style decides below whether it is shown.
    request.style = dialog->style & ~Style::Visible;
    request.ex_style = dialog->ex_style;
    request.owner = owner;
    // The parent counts only for a child dialog; otherwise it is dropped.
    request.parent = (dialog->style & Style::Child) ? parent : 0;
    // The template gives the client area's size; the window is larger by its frame, as
    // AdjustWindowRectEx makes it, with its corner where the template puts it.
    Rect client = to_pixels(units, dialog->x, dialog->y, dialog->width, dialog->height);
    int frame = frame_width_for(dialog->ex_style);
    // The frame is added on both sides: a client area of 200 by 100 with a frame of 3 makes a
    // window of 206 by 106.
    request.rect = {client.x, client.y, client.width + 2 * frame, client.height + 2 * frame};
    WindowHandle handle = m_windows.create_window(std::move(request)).handle;
    {
        // The program's procedure is set only now, so messages sent while the window was being
        // created do not reach it. The reference ends with this block because the messages sent
        // below may destroy the dialog and its state.
        DialogState& state = m_dialogs.at(handle); // made with the window
        state.dialog_procedure = std::move(dialog_procedure);
        state.font = font;
    }
    if (font)
        m_windows.send(handle, MessageId::SetFont, font);

    for (const DialogItemTemplate& item : dialog->items) {
        WindowManager::NewWindow control;
        control.class_name = item.class_name;
        control.text = item.text;
        control.style = item.style | Style::Child;
        control.ex_style = item.ex_style;
        control.id = item.id;
        control.owner = owner;
        control.parent = handle;
        control.rect = to_pixels(units, item.x, item.y, item.width, item.height);
        WindowHandle control_handle = m_windows.create_window(std::move(control)).handle;
        if (font)
            m_windows.send(control_handle, MessageId::SetFont, font);
    }

    WindowHandle first = next_tab_stop(m_windows.windows(), handle, 0, false);
    // A non-zero answer leaves the focus to the dialog manager; with 0 the program has settled it
    // by itself.
    if (m_windows.send(handle, MessageId::InitDialog, first, init_param) != 0 && first)
        move_focus(handle, first);
    // The program may have destroyed the dialog while initialising it.
    if (!m_windows.windows().find(handle))
        return 0;
    if (dialog->style & Style::Visible)
        m_windows.show(handle, true);
    if (dialog->style & Style::DialogSetForeground)
        m_windows.set_foreground(handle);
    return handle;
}

// True means the message has been dealt with, dispatched or not, and the caller must not dispatch
// it again.
bool DialogManager::is_dialog_message(WindowHandle dialog, const Message& message) {
    const WindowManager& windows = m_windows.windows();
    if (!windows.find(dialog) || !windows.is_descendant(message.window, dialog))
        return false;
    if (message.id == MessageId::KeyDown) {
        // The window the key is meant for is asked first. If it wants the key, the break leaves
        // the switch and the message is dispatched like any other.
        std::int64_t wants = m_windows.send(message.window, MessageId::GetDlgCode, message.wparam);
        switch (message.wparam) {
        case VirtualKey::Escape:
            if (wants & kWantAllKeys)
                break;
            // Sent even when the dialog has no cancel control; the lparam is 0 then.
            m_windows.send(dialog, MessageId::Command,
                           make_wparam(kIdCancel, ButtonNotification::Clicked),
                           item(dialog, kIdCancel));
            return true;
        case VirtualKey::Return: {
            if (wants & kWantAllKeys)
                break;
            std::int64_t default_id = m_windows.send(dialog, MessageId::DialogGetDefId);
            // The high word says whether the low word holds a default id; without that mark,
            // Return stands for OK.
            std::uint32_t id = high_word(static_cast<std::uint64_t>(default_id)) == kHasDefaultId
                                   ? low_word(static_cast<std::uint64_t>(default_id))
                                   : kIdOk;
            m_windows.send(dialog, MessageId::Command, make_wparam(id, ButtonNotification::Clicked),
                           item(dialog, id));
            return true;
        }
        case VirtualKey::Tab:
            if (wants & (kWantAllKeys | kWantTab))
                break;
            // The key is used up even when there is no tab stop to move to.
            if (WindowHandle next =
                    next_tab_stop(windows, dialog, m_windows.focus(), m_windows.shift_down()))
                move_focus(dialog, next);
            return true;
        case VirtualKey::Left:
        case VirtualKey::Up:
        case VirtualKey::Right:
        case VirtualKey::Down: {
            if (wants & (kWantAllKeys | kWantArrows))
                break;
            bool backwards = message.wparam == VirtualKey::Left || message.wparam == VirtualKey::Up;
            WindowHandle focus = m_windows.focus();
            // Gives 0 when the focus is not on a direct child of the dialog, and the same window
            // when its group has no other usable one; the focus stays put in both cases.
            WindowHandle next = next_group_item(windows, dialog, focus, backwards);
            if (next && next != focus)
                move_focus(dialog, next);
            return true;
        }
        default:
            break;
        }
    }
    m_windows.dispatch(message);
    return true;
}

bool DialogManager::end_dialog(WindowHandle dialog, std::int64_t result) {
    DialogState* state = find(dialog);
    if (!state)
        return false;
    // Set before the focus moves: a dialog that gets the focus passes it on to a control unless it
    // has ended, which would undo the step below. A second call while the window exists replaces
    // the result.
    state->ended = true;
    state->result = result;
    // The ending dialog takes the focus from its controls and leaves the screen at once;
    // it is destroyed when its modal loop sees that it has ended. A null message wakes that
    // loop, so that it looks before it handles anything else, however the end came about:
    // a message sent from elsewhere is handled while the loop waits for one of its own.
    WindowHandle focus = m_windows.focus();
    if (focus && focus != dialog && m_windows.windows().is_descendant(focus, dialog))
        m_windows.set_focus(dialog);
    m_windows.show(dialog, false);
    m_windows.post({dialog, MessageId::Null, 0, 0});
    return true;
}

bool DialogManager::ended(WindowHandle dialog) const {
    const DialogState* state = find(dialog);
    return state && state->ended;
}

// Must be read before the window is destroyed, since the state goes with it; after that the answer
// is 0, as for a dialog that ended with 0.
std::int64_t DialogManager::result(WindowHandle dialog) const {
    const DialogState* state = find(dialog);
    return state ? state->result : 0;
}

std::uint32_t DialogManager::font(WindowHandle dialog) const {
    const DialogState* state = find(dialog);
    return state ? state->font : 0;
}

// Looks at direct children only; of several with the same id the first is given.
WindowHandle DialogManager::item(WindowHandle dialog, std::uint32_t id) const {
    const Window* window = m_windows.windows().find(dialog);
    if (!window)
        return 0;
    for (WindowHandle child : window->children) {
        if (m_windows.windows().find(child)->id == id)
            return child;
    }
    return 0;
}

WindowHandle next_tab_stop(const WindowManager& windows, WindowHandle dialog, WindowHandle from,
                           bool backwards) {
    const Window* window = windows.find(dialog);
    if (!window || window->children.empty())
        return 0;
    const std::vector<WindowHandle>& order = window->children;
    auto count = static_cast<int>(order.size());
    auto found = std::find(order.begin(), order.end(), from);
    // A window not among the children starts just outside the list, so that the first step lands
    // on the first child, or on the last when going backwards.
    int start =
        found == order.end() ? (backwards ? 0 : -1) : static_cast<int>(found - order.begin());
    for (int step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative, so the count is added and taken again:
        // from index 0 of 4 backwards, -1 becomes 3. The last step comes back to the starting
        // control, so a lone tab stop finds itself.
        int index = ((start + (backwards ? -step : step)) % count + count) % count;
        const Window* control = windows.find(order[static_cast<std::size_t>(index)]);
        if ((control->style & Style::TabStop) && control->is_visible() && control->is_enabled())
            return control->handle;
    }
    return 0;
}

WindowHandle next_group_item(const WindowManager& windows, WindowHandle dialog, WindowHandle from,
                             bool backwards) {
    const Window* window = windows.find(dialog);
    if (!window)
        return 0;
    const std::vector<WindowHandle>& order = window->children;
    auto found = std::find(order.begin(), order.end(), from);
    if (found == order.end())
        return 0;
    // The first child starts a group even without the style, which also stops the backward search
    // below.
    auto starts_group = [&](std::size_t index) {
        return index == 0 || (windows.find(order[index])->style & Style::Group);
    };
    auto at = static_cast<std::size_t>(found - order.begin());
    std::size_t first = at;
    while (!starts_group(first))
        --first;
    std::size_t end = at + 1;
    while (end < order.size() && !starts_group(end))
        ++end;
    // With groups starting at 0, 2 and 5 of six children, index 3 gives first 2, end 5 and size 3;
    // going forward tries index 4, then 2.
    std::size_t size = end - first;
    for (std::size_t step = 1; step < size; ++step) {
        // Going backwards adds size - step rather than subtracting, because the offset is
        // unsigned.
        std::size_t offset = (at - first + (backwards ? size - step : step)) % size;
        const Window* control = windows.find(order[first + offset]);
        if (control->is_visible() && control->is_enabled())
            return control->handle;
    }
    return from;
}

} // namespace device
