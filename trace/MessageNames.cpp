#include "trace/MessageNames.h"

#include "windowing/WindowMessages.h"

#include <array>
#include <charconv>

namespace trace {

using namespace windowing;

namespace {

trace::Value activate_state(std::uint32_t state) {
    switch (state) {
    case ActivateState::Inactive:
        return trace::Value::symbol("WA_INACTIVE", state);
    case ActivateState::Active:
        return trace::Value::symbol("WA_ACTIVE", state);
    case ActivateState::ClickActive:
        return trace::Value::symbol("WA_CLICKACTIVE", state);
    default:
        return trace::Value::number(state);
    }
}

trace::Value notification(std::uint32_t code) {
    switch (code) {
    case ButtonNotification::Clicked:
        return trace::Value::symbol("BN_CLICKED", code);
    case ButtonNotification::DoubleClicked:
        return trace::Value::symbol("BN_DBLCLK", code);
    case ButtonNotification::SetFocus:
        return trace::Value::symbol("BN_SETFOCUS", code);
    case ButtonNotification::KillFocus:
        return trace::Value::symbol("BN_KILLFOCUS", code);
    default:
        return trace::Value::number(code);
    }
}

trace::Value virtual_key(std::uint64_t key) {
    switch (key) {
    case VirtualKey::Tab:
        return trace::Value::symbol("VK_TAB", static_cast<std::int64_t>(key));
    case VirtualKey::Return:
        return trace::Value::symbol("VK_RETURN", static_cast<std::int64_t>(key));
    case VirtualKey::Shift:
        return trace::Value::symbol("VK_SHIFT", static_cast<std::int64_t>(key));
    case VirtualKey::Escape:
        return trace::Value::symbol("VK_ESCAPE", static_cast<std::int64_t>(key));
    case VirtualKey::Left:
        return trace::Value::symbol("VK_LEFT", static_cast<std::int64_t>(key));
    case VirtualKey::Up:
        return trace::Value::symbol("VK_UP", static_cast<std::int64_t>(key));
    case VirtualKey::Right:
        return trace::Value::symbol("VK_RIGHT", static_cast<std::int64_t>(key));
    case VirtualKey::Down:
        return trace::Value::symbol("VK_DOWN", static_cast<std::int64_t>(key));
    default:
        return trace::Value::number(key, trace::Base::Hex8);
    }
}

// The owner-draw states the system's buttons look at, each combination a literal.
trace::Value item_state(std::uint32_t state) {
    static constexpr std::array<const char*, 8> kNames{
        "0",
        "ODS_SELECTED",
        "ODS_DISABLED",
        "ODS_SELECTED|ODS_DISABLED",
        "ODS_FOCUS",
        "ODS_SELECTED|ODS_FOCUS",
        "ODS_DISABLED|ODS_FOCUS",
        "ODS_SELECTED|ODS_DISABLED|ODS_FOCUS",
    };
    std::size_t index = ((state & OwnerDraw::Selected) ? 1 : 0) |
                        ((state & OwnerDraw::Disabled) ? 2 : 0) |
                        ((state & OwnerDraw::Focus) ? 4 : 0);
    return trace::Value::symbol(kNames[index], state);
}

trace::Value window(std::uint64_t handle) {
    return trace::Value::handle(static_cast<std::uint32_t>(handle), trace::HandleKind::Window);
}

trace::Value lparam_window(std::int64_t lparam) {
    return window(static_cast<std::uint64_t>(lparam));
}

trace::Value draw_item(const DrawItemData& item) {
    return trace::Value::structure(
        "DRAWITEMSTRUCT",
        {{"CtlID", trace::Value::number(item.control_id)},
         {"itemState", item_state(item.item_state)},
         {"hwndItem", window(item.item_window)},
         {"hDC", trace::Value::handle(static_cast<std::uint32_t>(item.dc),
                                      trace::HandleKind::DeviceContext)},
         {"rcItem", trace::Value::rect(item.left, item.top, item.right, item.bottom)}});
}

// Messages the device never sends but a real implementation does, named so that a
// comparison of the two reads.
const char* other_message_name(std::uint32_t id) {
    switch (id) {
    case 0x0003:
        return "WM_MOVE";
    case 0x0005:
        return "WM_SIZE";
    case 0x001C:
        return "WM_ACTIVATEAPP";
    case 0x001F:
        return "WM_CANCELMODE";
    case 0x0020:
        return "WM_SETCURSOR";
    case 0x0021:
        return "WM_MOUSEACTIVATE";
    case 0x0024:
        return "WM_GETMINMAXINFO";
    case 0x0046:
        return "WM_WINDOWPOSCHANGING";
    case 0x0047:
        return "WM_WINDOWPOSCHANGED";
    case 0x007C:
        return "WM_STYLECHANGING";
    case 0x007D:
        return "WM_STYLECHANGED";
    case 0x007F:
        return "WM_GETICON";
    case 0x0081:
        return "WM_NCCREATE";
    case 0x0083:
        return "WM_NCCALCSIZE";
    case 0x0084:
        return "WM_NCHITTEST";
    case 0x0085:
        return "WM_NCPAINT";
    case 0x0086:
        return "WM_NCACTIVATE";
    case 0x0088:
        return "WM_SYNCPAINT";
    case 0x0102:
        return "WM_CHAR";
    case 0x0127:
        return "WM_CHANGEUISTATE";
    case 0x0128:
        return "WM_UPDATEUISTATE";
    case 0x0129:
        return "WM_QUERYUISTATE";
    case 0x0135:
        return "WM_CTLCOLORBTN";
    case 0x0136:
        return "WM_CTLCOLORDLG";
    case 0x0200:
        return "WM_MOUSEMOVE";
    case 0x0210:
        return "WM_PARENTNOTIFY";
    case 0x0215:
        return "WM_CAPTURECHANGED";
    case 0x0281:
        return "WM_IME_SETCONTEXT";
    case 0x0282:
        return "WM_IME_NOTIFY";
    case 0x0285:
        return "WM_IME_SELECT";
    case 0x030F:
        return "WM_QUERYNEWPALETTE";
    default:
        return nullptr;
    }
}

} // namespace

const char* known_message_name(std::uint32_t id) {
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
        return other_message_name(id);
    }
}

std::string message_name(std::uint32_t id) {
    if (const char* name = known_message_name(id))
        return name;
    char text[16] = "0x";
    auto [end, error] = std::to_chars(text + 2, text + sizeof text - 1, id, 16);
    *end = '\0';
    return text;
}

void decode_message(const MessageBits& message, std::vector<Field>& into, bool follow_pointers) {
    into.push_back({"hWnd", window(message.window)});
    auto wparam = message.wparam;
    auto lparam = message.lparam;
    switch (message.id) {
    case MessageId::Activate:
        into.push_back({"fActive", activate_state(low_word(wparam))});
        into.push_back({"hwndPrevious", lparam_window(lparam)});
        break;
    case MessageId::Command:
        into.push_back({"wID", trace::Value::number(low_word(wparam))});
        into.push_back({"wNotifyCode", notification(high_word(wparam))});
        into.push_back({"hwndCtl", lparam_window(lparam)});
        break;
    case MessageId::Timer:
        into.push_back({"wTimerID", trace::Value::number(wparam)});
        break;
    case MessageId::Enable:
        into.push_back({"fEnabled", trace::Value::boolean(wparam != 0)});
        break;
    case MessageId::ButtonSetState:
        into.push_back({"fState", trace::Value::boolean(wparam != 0)});
        break;
    case MessageId::KeyDown:
    case MessageId::KeyUp:
        into.push_back({"nVirtKey", virtual_key(wparam)});
        into.push_back(
            {"scanCode", trace::Value::number((static_cast<std::uint64_t>(lparam) >> 16) & 0xFF,
                                              trace::Base::Hex2)});
        // Told only when set, so that the keys without it read as they always have.
        if (static_cast<std::uint64_t>(lparam) & (1u << 24))
            into.push_back({"fExtended", trace::Value::boolean(true)});
        break;
    case MessageId::LButtonDown:
    case MessageId::LButtonUp:
    case MessageId::LButtonDblClk: {
        auto value = static_cast<std::uint64_t>(lparam);
        into.push_back({"xPos", trace::Value::integer(static_cast<std::int16_t>(low_word(value)))});
        into.push_back(
            {"yPos", trace::Value::integer(static_cast<std::int16_t>(high_word(value)))});
        break;
    }
    case MessageId::SetFocus:
        into.push_back({"hwndLoseFocus", window(wparam)});
        break;
    case MessageId::KillFocus:
        into.push_back({"hwndGetFocus", window(wparam)});
        break;
    case MessageId::InitDialog:
        into.push_back({"hwndFocus", window(wparam)});
        break;
    case MessageId::SetFont:
        into.push_back({"hFont", trace::Value::handle(static_cast<std::uint32_t>(wparam),
                                                      trace::HandleKind::Font)});
        break;
    case MessageId::DrawItem: {
        into.push_back({"idCtl", trace::Value::number(wparam)});
        const auto* item = reinterpret_cast<const DrawItemData*>(lparam);
        into.push_back({"lpdis", item && follow_pointers ? draw_item(*item)
                                                         : trace::Value::pointer(item != nullptr)});
        break;
    }
    case MessageId::SetIcon:
        into.push_back({"fType", wparam == 1 ? trace::Value::symbol("ICON_BIG", 1)
                                             : trace::Value::symbol("ICON_SMALL", 0)});
        into.push_back({"hIcon", trace::Value::handle(static_cast<std::uint32_t>(lparam),
                                                      trace::HandleKind::Icon)});
        break;
    default:
        break;
    }
}

LParamKind lparam_kind(std::uint32_t id) {
    switch (id) {
    case MessageId::SetText:
        return LParamKind::Text;
    case MessageId::Create:
    case MessageId::GetMinMaxInfo:
    case MessageId::GetText:
    case MessageId::DrawItem:
    case MessageId::MeasureItem:
    case MessageId::DeleteItem:
    case MessageId::CompareItem:
    case MessageId::WindowPosChanging:
    case MessageId::WindowPosChanged:
    case MessageId::CopyData:
    case MessageId::Notify:
    case MessageId::StyleChanging:
    case MessageId::StyleChanged:
    case MessageId::NcCreate:
    case MessageId::NcCalcSize:
    case MessageId::GetDlgCode:
        return LParamKind::Pointer;
    default:
        return LParamKind::Value;
    }
}

std::vector<trace::Field> message_fields(const trace::MessageBits& message) {
    const char* name = known_message_name(message.id);
    std::vector<trace::Field> fields{
        {"message", name ? trace::Value::symbol(name, message.id)
                         : trace::Value::number(message.id, trace::Base::Hex8)}};
    decode_message(message, fields, false);
    return fields;
}

} // namespace trace
