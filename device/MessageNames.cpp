/*
 * Turns a window message into text: message_name() gives the platform's constant for its id, and
 * message_arguments() lists its window followed by whichever parameters the id calls for. The id
 * decides how wparam and lparam are read, whether as a number, a handle, two packed 16-bit words
 * or a pointer, and small helpers format each piece. An unknown id, key, activation state or
 * notification code is printed as a number, so it stays recognisable.
 */
#include "MessageNames.h"

#include <cstdio>

namespace device {

namespace {

// Pads to eight digits but does not cut at eight: 0x111 gives 0x00000111, and a full 64-bit value
// takes sixteen digits, 19 characters with the prefix and the terminator, which the buffer holds.
std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(value));
    return text;
}

std::string activate_state(std::uint32_t state) {
    switch (state) {
    case ActivateState::Inactive:
        return "WA_INACTIVE";
    case ActivateState::Active:
        return "WA_ACTIVE";
    case ActivateState::ClickActive:
        return "WA_CLICKACTIVE";
    default:
        return std::to_string(state);
    }
}

std::string notification(std::uint32_t code) {
    switch (code) {
    case ButtonNotification::Clicked:
        return "BN_CLICKED";
    case ButtonNotification::DoubleClicked:
        return "BN_DBLCLK";
    case ButtonNotification::SetFocus:
        return "BN_SETFOCUS";
    case ButtonNotification::KillFocus:
        return "BN_KILLFOCUS";
    default:
        return std::to_string(code);
    }
}

std::string key_name(std::uint64_t key) {
    switch (key) {
    case VirtualKey::Tab:
        return "VK_TAB";
    case VirtualKey::Return:
        return "VK_RETURN";
    case VirtualKey::Shift:
        return "VK_SHIFT";
    case VirtualKey::Escape:
        return "VK_ESCAPE";
    default:
        return hex(key);
    }
}

// The scan code is bits 16 to 23 of a key message's lparam; the mask drops the extended-key flag
// and the others above it. An lparam of 0x011C0001 gives "scan 0x1C".
std::string scan_code(std::int64_t lparam) {
    char text[16];
    std::snprintf(text, sizeof text, "scan 0x%02X",
                  static_cast<unsigned>((static_cast<std::uint64_t>(lparam) >> 16) & 0xFF));
    return text;
}

// Each coordinate is a signed 16-bit word, x in the low one and y in the high one, and can be
// negative while the mouse is captured. Without the casts to int16_t, 0xFFFB would read as 65531
// and not as -5: 0x0014FFFB gives (-5, 20).
std::string point(std::int64_t lparam) {
    auto value = static_cast<std::uint64_t>(lparam);
    return "(" + std::to_string(static_cast<std::int16_t>(low_word(value))) + ", " +
           std::to_string(static_cast<std::int16_t>(high_word(value))) + ")";
}

} // namespace

std::string message_name(std::uint32_t id) {
    switch (id) {
    case MessageId::Null:
        return "WM_NULL";
    case MessageId::Create:
        return "WM_CREATE";
    case MessageId::Destroy:
        return "WM_DESTROY";
    case MessageId::Activate:
        return "WM_ACTIVATE";
    case MessageId::SetFocus:
        return "WM_SETFOCUS";
    case MessageId::KillFocus:
        return "WM_KILLFOCUS";
    case MessageId::Enable:
        return "WM_ENABLE";
    case MessageId::SetText:
        return "WM_SETTEXT";
    case MessageId::GetText:
        return "WM_GETTEXT";
    case MessageId::GetTextLength:
        return "WM_GETTEXTLENGTH";
    case MessageId::Paint:
        return "WM_PAINT";
    case MessageId::Close:
        return "WM_CLOSE";
    case MessageId::EraseBackground:
        return "WM_ERASEBKGND";
    case MessageId::DrawItem:
        return "WM_DRAWITEM";
    case MessageId::Quit:
        return "WM_QUIT";
    case MessageId::ShowWindow:
        return "WM_SHOWWINDOW";
    case MessageId::SetFont:
        return "WM_SETFONT";
    case MessageId::GetFont:
        return "WM_GETFONT";
    case MessageId::SetIcon:
        return "WM_SETICON";
    case MessageId::NcDestroy:
        return "WM_NCDESTROY";
    case MessageId::GetDlgCode:
        return "WM_GETDLGCODE";
    case MessageId::KeyDown:
        return "WM_KEYDOWN";
    case MessageId::KeyUp:
        return "WM_KEYUP";
    case MessageId::InitDialog:
        return "WM_INITDIALOG";
    case MessageId::Command:
        return "WM_COMMAND";
    case MessageId::Timer:
        return "WM_TIMER";
    case MessageId::LButtonDown:
        return "WM_LBUTTONDOWN";
    case MessageId::LButtonUp:
        return "WM_LBUTTONUP";
    case MessageId::LButtonDblClk:
        return "WM_LBUTTONDBLCLK";
    case MessageId::ButtonGetState:
        return "BM_GETSTATE";
    case MessageId::ButtonSetState:
        return "BM_SETSTATE";
    case MessageId::DialogGetDefId:
        return "DM_GETDEFID";
    default:
        return hex(id);
    }
}

std::string window_handle_text(WindowHandle handle) {
    return hex(handle);
}

std::vector<std::string> message_arguments(const Message& message) {
    std::vector<std::string> args{window_handle_text(message.window)};
    switch (message.id) {
    case MessageId::Activate:
        // The low word is the activation state; the high word, the platform's minimised flag, is
        // left out.
        args.push_back(activate_state(low_word(message.wparam)));
        args.push_back(hex(static_cast<std::uint64_t>(message.lparam)));
        break;
    case MessageId::Command:
        // wparam packs two values: the control's id in the low word and its notification code in
        // the high one. lparam is the control's window.
        args.push_back(std::to_string(low_word(message.wparam)));
        args.push_back(notification(high_word(message.wparam)));
        args.push_back(hex(static_cast<std::uint64_t>(message.lparam)));
        break;
    case MessageId::Timer:
    case MessageId::Enable:
    case MessageId::ButtonSetState:
        args.push_back(std::to_string(message.wparam));
        break;
    case MessageId::KeyDown:
    case MessageId::KeyUp:
        args.push_back(key_name(message.wparam));
        args.push_back(scan_code(message.lparam));
        break;
    case MessageId::LButtonDown:
    case MessageId::LButtonUp:
    case MessageId::LButtonDblClk:
        args.push_back(point(message.lparam));
        break;
    case MessageId::SetFocus:
    case MessageId::KillFocus:
    case MessageId::SetFont:
    case MessageId::InitDialog:
        args.push_back(hex(message.wparam));
        break;
    case MessageId::DrawItem: {
        args.push_back(std::to_string(message.wparam));
        // For this message lparam is an address, which must be null or point to a live
        // DrawItemData. With null, the list ends after the control's id.
        const auto* item = reinterpret_cast<const DrawItemData*>(message.lparam);
        if (item) {
            std::string state;
            if (item->item_state & OwnerDraw::Selected)
                state += "|ODS_SELECTED";
            if (item->item_state & OwnerDraw::Disabled)
                state += "|ODS_DISABLED";
            if (item->item_state & OwnerDraw::Focus)
                state += "|ODS_FOCUS";
            // Each flag was added with a bar in front, so the first character is cut:
            // |ODS_SELECTED|ODS_FOCUS becomes ODS_SELECTED|ODS_FOCUS. A 0 means that none of these
            // three flags is set; other bits may be.
            args.push_back(state.empty() ? "0" : state.substr(1));
        }
        break;
    }
    case MessageId::SetIcon:
        args.push_back(message.wparam == 1 ? "ICON_BIG" : "ICON_SMALL");
        args.push_back(hex(static_cast<std::uint64_t>(message.lparam)));
        break;
    default:
        break;
    }
    return args;
}

} // namespace device
