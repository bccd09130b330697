/*
 * Names window messages and decodes their wParam and lParam into named fields for the trace.
 * Constant tables tie message ids to names, to what lParam holds and to lists of parameters;
 * MessageFacts folds them at compile time into arrays indexed by id and searches the tables for
 * ids beyond the arrays. decode_message looks up the list for an id, has bits_of cut out the bits
 * of each parameter, and passes them to a reading function that makes the Value. The tables are
 * constant and shared, so a look-up changes nothing.
 */
#include "trace/MessageNames.h"

#include "windowing/WindowMessages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string_view>

namespace trace {

using namespace windowing;

namespace {

// A value the platform's headers give a name.
struct Named {
    std::uint64_t value;
    const char* name;
};

// Searches from the front, so the first entry with the value wins. Null means no entry has it, and
// the readings below then fall back to the plain number.
const char* name_of(std::span<const Named> names, std::uint64_t value) {
    auto found = std::find_if(names.begin(), names.end(),
                              [value](const Named& named) { return named.value == value; });
    return found == names.end() ? nullptr : found->name;
}

// A name here must be a non-empty literal: MessageFacts takes an empty name to mean that there is
// none, and known_message_name hands the characters out as a zero-terminated string.
constexpr Named kMessageNames[] = {
    {MessageId::Null, "WM_NULL"},
    {MessageId::Create, "WM_CREATE"},
    {MessageId::Destroy, "WM_DESTROY"},
    {MessageId::Activate, "WM_ACTIVATE"},
    {MessageId::SetFocus, "WM_SETFOCUS"},
    {MessageId::KillFocus, "WM_KILLFOCUS"},
    {MessageId::Enable, "WM_ENABLE"},
    {MessageId::SetText, "WM_SETTEXT"},
    {MessageId::GetText, "WM_GETTEXT"},
    {MessageId::GetTextLength, "WM_GETTEXTLENGTH"},
    {MessageId::Paint, "WM_PAINT"},
    {MessageId::Close, "WM_CLOSE"},
    {MessageId::EraseBackground, "WM_ERASEBKGND"},
    {MessageId::DrawItem, "WM_DRAWITEM"},
    {MessageId::Quit, "WM_QUIT"},
    {MessageId::ShowWindow, "WM_SHOWWINDOW"},
    {MessageId::SetFont, "WM_SETFONT"},
    {MessageId::GetFont, "WM_GETFONT"},
    {MessageId::SetIcon, "WM_SETICON"},
    {MessageId::NcDestroy, "WM_NCDESTROY"},
    {MessageId::GetDlgCode, "WM_GETDLGCODE"},
    {MessageId::KeyDown, "WM_KEYDOWN"},
    {MessageId::KeyUp, "WM_KEYUP"},
    {MessageId::InitDialog, "WM_INITDIALOG"},
    {MessageId::Command, "WM_COMMAND"},
    {MessageId::Timer, "WM_TIMER"},
    {MessageId::LButtonDown, "WM_LBUTTONDOWN"},
    {MessageId::LButtonUp, "WM_LBUTTONUP"},
    {MessageId::LButtonDblClk, "WM_LBUTTONDBLCLK"},
    {MessageId::ButtonGetState, "BM_GETSTATE"},
    {MessageId::ButtonSetState, "BM_SETSTATE"},
    {MessageId::DialogGetDefId, "DM_GETDEFID"},
    {MessageId::ComboShowDropDown, "CB_SHOWDROPDOWN"},
    // Messages the device never sends but a real implementation does, named so that a
    // comparison of the two reads.
    {0x0003, "WM_MOVE"},
    {0x0005, "WM_SIZE"},
    {0x001C, "WM_ACTIVATEAPP"},
    {0x001F, "WM_CANCELMODE"},
    {0x0020, "WM_SETCURSOR"},
    {0x0021, "WM_MOUSEACTIVATE"},
    {MessageId::GetMinMaxInfo, "WM_GETMINMAXINFO"},
    {MessageId::NextDialogControl, "WM_NEXTDLGCTL"},
    {MessageId::WindowPosChanging, "WM_WINDOWPOSCHANGING"},
    {MessageId::WindowPosChanged, "WM_WINDOWPOSCHANGED"},
    {MessageId::StyleChanging, "WM_STYLECHANGING"},
    {MessageId::StyleChanged, "WM_STYLECHANGED"},
    {0x007F, "WM_GETICON"},
    {MessageId::NcCreate, "WM_NCCREATE"},
    {MessageId::NcCalcSize, "WM_NCCALCSIZE"},
    {0x0084, "WM_NCHITTEST"},
    {0x0085, "WM_NCPAINT"},
    {0x0086, "WM_NCACTIVATE"},
    {0x0088, "WM_SYNCPAINT"},
    {0x0102, "WM_CHAR"},
    {0x0127, "WM_CHANGEUISTATE"},
    {0x0128, "WM_UPDATEUISTATE"},
    {0x0129, "WM_QUERYUISTATE"},
    {0x0135, "WM_CTLCOLORBTN"},
    {0x0136, "WM_CTLCOLORDLG"},
    {0x0200, "WM_MOUSEMOVE"},
    {0x0210, "WM_PARENTNOTIFY"},
    {0x0215, "WM_CAPTURECHANGED"},
    {0x0281, "WM_IME_SETCONTEXT"},
    {0x0282, "WM_IME_NOTIFY"},
    {0x0285, "WM_IME_SELECT"},
    {0x030F, "WM_QUERYNEWPALETTE"},
};

constexpr Named kActivateStates[] = {
    {ActivateState::Inactive, "WA_INACTIVE"},
    {ActivateState::Active, "WA_ACTIVE"},
    {ActivateState::ClickActive, "WA_CLICKACTIVE"},
};

constexpr Named kButtonNotifications[] = {
    {ButtonNotification::Clicked, "BN_CLICKED"},
    {ButtonNotification::DoubleClicked, "BN_DBLCLK"},
    {ButtonNotification::SetFocus, "BN_SETFOCUS"},
    {ButtonNotification::KillFocus, "BN_KILLFOCUS"},
};

// A key missing here is still recorded, as a hexadecimal number in place of a symbol.
constexpr Named kVirtualKeys[] = {
    {VirtualKey::Tab, "VK_TAB"},     {VirtualKey::Return, "VK_RETURN"},
    {VirtualKey::Shift, "VK_SHIFT"}, {VirtualKey::Escape, "VK_ESCAPE"},
    {VirtualKey::Left, "VK_LEFT"},   {VirtualKey::Up, "VK_UP"},
    {VirtualKey::Right, "VK_RIGHT"}, {VirtualKey::Down, "VK_DOWN"},
};

// What a message's lParam points to, for the messages whose lParam is no plain value.
struct LParamReading {
    std::uint32_t id;
    LParamKind kind;
};

// A message missing here counts as LParamKind::Value, and Trace::open_message may then keep the
// fields of an earlier message with the same bits. So a message whose lParam is an address that
// gets read must be listed: two WM_DRAWITEM messages can carry the same address while the
// structure there has changed.
constexpr LParamReading kLParamKinds[] = {
    {MessageId::SetText, LParamKind::Text},
    {MessageId::Create, LParamKind::Pointer},
    {MessageId::GetMinMaxInfo, LParamKind::Pointer},
    {MessageId::GetText, LParamKind::Pointer},
    {MessageId::DrawItem, LParamKind::Pointer},
    {MessageId::MeasureItem, LParamKind::Pointer},
    {MessageId::DeleteItem, LParamKind::Pointer},
    {MessageId::CompareItem, LParamKind::Pointer},
    {MessageId::WindowPosChanging, LParamKind::Pointer},
    {MessageId::WindowPosChanged, LParamKind::Pointer},
    {MessageId::CopyData, LParamKind::Pointer},
    {MessageId::Notify, LParamKind::Pointer},
    {MessageId::StyleChanging, LParamKind::Pointer},
    {MessageId::StyleChanged, LParamKind::Pointer},
    {MessageId::NcCreate, LParamKind::Pointer},
    {MessageId::NcCalcSize, LParamKind::Pointer},
    {MessageId::GetDlgCode, LParamKind::Pointer},
};

// How a parameter reads: from its part of wParam or lParam, as a value written into the
// entry's own field, or as nothing (false) for a flag told only when it is set. The
// structure a parameter points to is read only when `follow_pointers` is set.
using Reading = bool (*)(std::uint64_t bits, bool follow_pointers, Value& into);

bool number(std::uint64_t bits, bool, Value& into) {
    into = Value::number(bits);
    return true;
}

bool flag(std::uint64_t bits, bool, Value& into) {
    into = Value::boolean(bits != 0);
    return true;
}

// The cast keeps the low 16 bits and gives them a sign, since a point left of or above the client
// area has negative coordinates: 0xFFFB reads as -5, not 65531.
bool coordinate(std::uint64_t bits, bool, Value& into) {
    into = Value::integer(static_cast<std::int16_t>(bits));
    return true;
}

// A handle is recorded by its low 32 bits; anything above them is dropped. The same holds for
// fonts and icons.
bool window(std::uint64_t bits, bool, Value& into) {
    into = Value::handle(static_cast<std::uint32_t>(bits), HandleKind::Window);
    return true;
}

bool font(std::uint64_t bits, bool, Value& into) {
    into = Value::handle(static_cast<std::uint32_t>(bits), HandleKind::Font);
    return true;
}

bool icon(std::uint64_t bits, bool, Value& into) {
    into = Value::handle(static_cast<std::uint32_t>(bits), HandleKind::Icon);
    return true;
}

// Only 1 reads as ICON_BIG; every other value is told as ICON_SMALL with the value 0.
bool icon_type(std::uint64_t bits, bool, Value& into) {
    into = bits == 1 ? Value::symbol("ICON_BIG", 1) : Value::symbol("ICON_SMALL", 0);
    return true;
}

// A state without a name keeps its number, so an unexpected value still shows in the trace.
bool activate_state(std::uint64_t bits, bool, Value& into) {
    const char* name = name_of(kActivateStates, bits);
    into = name ? Value::symbol(name, static_cast<std::int64_t>(bits)) : Value::number(bits);
    return true;
}

bool notification(std::uint64_t bits, bool, Value& into) {
    const char* name = name_of(kButtonNotifications, bits);
    into = name ? Value::symbol(name, static_cast<std::int64_t>(bits)) : Value::number(bits);
    return true;
}

bool virtual_key(std::uint64_t bits, bool, Value& into) {
    const char* name = name_of(kVirtualKeys, bits);
    into = name ? Value::symbol(name, static_cast<std::int64_t>(bits))
                : Value::number(bits, Base::Hex8);
    return true;
}

// The scan code is bits 16 to 23 of lParam, so this needs the whole of lParam and not one of its
// words: 0x001E0001 gives 0x1E.
bool scan_code(std::uint64_t bits, bool, Value& into) {
    into = Value::number((bits >> 16) & 0xFF, Base::Hex2);
    return true;
}

// Told only when set, so that the keys without it read as they always have.
bool extended_key(std::uint64_t bits, bool, Value& into) {
    // Bit 24 of lParam marks an extended key, as in 0x01480001. Returning false makes
    // decode_message take the field out again.
    if (!(bits & (1u << 24)))
        return false;
    into = Value::boolean(true);
    return true;
}

// The owner-draw states the system's buttons look at, each combination a literal.
Value item_state(std::uint32_t state) {
    // The order must follow the index made below, where selected counts 1, disabled 2 and focus 4.
    // An item that is selected and has the focus gives 1 | 4 = 5, which is
    // "ODS_SELECTED|ODS_FOCUS".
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
    // The symbol's value is the whole state, so bits other than these three are missing from the
    // name but still in the number.
    return Value::symbol(kNames[index], state);
}

// Here lParam is the address of a structure that lasts only while the message is being handled. A
// caller that decodes a message later must pass false for `follow_pointers`, and then gets only
// whether the address was set.
bool draw_item(std::uint64_t bits, bool follow_pointers, Value& into) {
    const auto* item = reinterpret_cast<const DrawItemData*>(bits);
    // The null test has to come before any member is read; a null address gives a pointer value
    // that is not present.
    if (!item || !follow_pointers) {
        into = Value::pointer(item != nullptr);
        return true;
    }
    into = Value::structure(
        "DRAWITEMSTRUCT",
        {{"CtlID", Value::number(item->control_id)},
         {"itemState", item_state(item->item_state)},
         {"hwndItem",
          Value::handle(static_cast<std::uint32_t>(item->item_window), HandleKind::Window)},
         {"hDC", Value::handle(static_cast<std::uint32_t>(item->dc), HandleKind::DeviceContext)},
         {"rcItem", Value::rect(item->left, item->top, item->right, item->bottom)}});
    return true;
}

// Where a parameter stands in the message.
enum class Part { WParam, WParamLow, WParamHigh, LParam, LParamLow, LParamHigh };

// Cuts a parameter out before it is read, so a reading gets its bits already moved down to bit 0.
// For a mouse message with lParam 0x00320064 the low word gives xPos 100 and the high word gives
// yPos 50.
std::uint64_t bits_of(const MessageBits& message, Part part) {
    auto lparam = static_cast<std::uint64_t>(message.lparam);
    switch (part) {
    case Part::WParam:
        return message.wparam;
    case Part::WParamLow:
        return low_word(message.wparam);
    case Part::WParamHigh:
        return high_word(message.wparam);
    case Part::LParam:
        return lparam;
    case Part::LParamLow:
        return low_word(lparam);
    case Part::LParamHigh:
        return high_word(lparam);
    }
    return 0;
}

// A parameter left at its defaults has no name, and that marks the end of a list shorter than its
// array. So a list must have no gaps, and each parameter with a name needs a reading as well,
// since decode_message calls it without a test.
struct Parameter {
    const char* name = nullptr;
    Part part = Part::WParam;
    Reading read = nullptr;
};

// The parameters a message's trace entry tells, after its window, in their order.
using Parameters = std::array<Parameter, 3>;

struct MessageParameters {
    std::uint32_t id;
    Parameters parameters;
};

// Shared by key down and key up. As fExtended can be left out, a key's entry has three or four
// fields, the window included.
constexpr Parameters kKeyParameters{{{"nVirtKey", Part::WParam, virtual_key},
                                     {"scanCode", Part::LParam, scan_code},
                                     {"fExtended", Part::LParam, extended_key}}};
// Two of the three places are used; the third keeps its null name and ends the list.
constexpr Parameters kPositionParameters{
    {{"xPos", Part::LParamLow, coordinate}, {"yPos", Part::LParamHigh, coordinate}}};

// A message missing here is recorded with its window alone. MessageFacts keeps pointers into this
// table, so the table must last as long as the facts do.
constexpr MessageParameters kMessageParameters[] = {
    {MessageId::Activate,
     {{{"fActive", Part::WParamLow, activate_state}, {"hwndPrevious", Part::LParam, window}}}},
    {MessageId::Command,
     {{{"wID", Part::WParamLow, number},
       {"wNotifyCode", Part::WParamHigh, notification},
       {"hwndCtl", Part::LParam, window}}}},
    {MessageId::Timer, {{{"wTimerID", Part::WParam, number}}}},
    {MessageId::Enable, {{{"fEnabled", Part::WParam, flag}}}},
    {MessageId::ButtonSetState, {{{"fState", Part::WParam, flag}}}},
    {MessageId::ComboShowDropDown, {{{"fShowIt", Part::WParam, flag}}}},
    {MessageId::KeyDown, kKeyParameters},
    {MessageId::KeyUp, kKeyParameters},
    {MessageId::LButtonDown, kPositionParameters},
    {MessageId::LButtonUp, kPositionParameters},
    {MessageId::LButtonDblClk, kPositionParameters},
    {MessageId::SetFocus, {{{"hwndLoseFocus", Part::WParam, window}}}},
    {MessageId::KillFocus, {{{"hwndGetFocus", Part::WParam, window}}}},
    {MessageId::InitDialog, {{{"hwndFocus", Part::WParam, window}}}},
    {MessageId::SetFont, {{{"hFont", Part::WParam, font}}}},
    {MessageId::DrawItem, {{{"idCtl", Part::WParam, number}, {"lpdis", Part::LParam, draw_item}}}},
    {MessageId::SetIcon, {{{"fType", Part::WParam, icon_type}, {"hIcon", Part::LParam, icon}}}},
};

// What is known of each message below WM_USER and of the few above it, found by its id
// without a search: every message the system sees passes here several times.
class MessageFacts {
public:
    // Made by the compiler, so that a look-up needs no test that it was made.
    constexpr MessageFacts() {
        // The range is tested before the id is used as an index, and a place already filled is
        // left alone. So the first entry for an id wins here, just as it does in the searches used
        // for higher ids.
        for (const Named& named : kMessageNames)
            if (named.value < kIndexed && m_names[named.value].empty())
                m_names[named.value] = named.name;
        for (const LParamReading& reading : kLParamKinds)
            if (reading.id < kIndexed && !m_lparam_known[reading.id]) {
                // An untouched place in m_lparam already holds some LParamKind, so a flag of its
                // own has to tell a listed message from one that is not.
                m_lparam_known[reading.id] = true;
                m_lparam[reading.id] = reading.kind;
            }
        for (const MessageParameters& entry : kMessageParameters)
            if (entry.id < kIndexed && !m_parameters[entry.id])
                m_parameters[entry.id] = &entry.parameters;
    }

    // Empty for a message without a name.
    std::string_view name(std::uint32_t id) const {
        // Within the arrays an empty place is a full answer, so an unnamed id costs no search
        // either.
        if (id < kIndexed)
            return m_names[id];
        const char* name = name_of(kMessageNames, id);
        return name ? name : std::string_view();
    }
    LParamKind lparam(std::uint32_t id) const {
        // An unlisted message reads as a plain value, both here and after the search below.
        if (id < kIndexed)
            return m_lparam_known[id] ? m_lparam[id] : LParamKind::Value;
        auto found = std::find_if(std::begin(kLParamKinds), std::end(kLParamKinds),
                                  [id](const LParamReading& entry) { return entry.id == id; });
        return found == std::end(kLParamKinds) ? LParamKind::Value : found->kind;
    }
    // Null when the message has no list. Otherwise the pointer leads into the constant table and
    // stays good for the whole run.
    const Parameters* parameters(std::uint32_t id) const {
        if (id < kIndexed)
            return m_parameters[id];
        auto found = std::find_if(std::begin(kMessageParameters), std::end(kMessageParameters),
                                  [id](const MessageParameters& entry) { return entry.id == id; });
        return found == std::end(kMessageParameters) ? nullptr : &found->parameters;
    }

private:
    // One more than the highest id in the arrays: 0x400 is looked up directly, 0x401 is searched
    // for. Raising it makes all four arrays longer.
    static constexpr std::uint32_t kIndexed = 0x401; // through WM_USER
    std::array<std::string_view, kIndexed> m_names{};
    std::array<LParamKind, kIndexed> m_lparam{};
    std::array<bool, kIndexed> m_lparam_known{};
    std::array<const Parameters*, kIndexed> m_parameters{};
};

// With constinit the build fails if the constructor cannot run at compile time. The facts are
// therefore ready before any start-up code that might ask for them.
constinit const MessageFacts kMessageFacts;

const MessageFacts& message_facts() {
    return kMessageFacts;
}

} // namespace

// Null for a message without a name. Handing out data() as a C string works only because each view
// covers a whole literal, with its zero byte right after it.
const char* known_message_name(std::uint32_t id) {
    std::string_view name = message_facts().name(id);
    return name.empty() ? nullptr : name.data();
}

// The view points at a literal, so an entry can hold it without a copy. Trace::open_message has
// the entry own its name only when this is empty.
std::string_view known_message_name_view(std::uint32_t id) {
    return message_facts().name(id);
}

// An unnamed message is told by its id in lower-case hexadecimal without padding: 0xC1AB becomes
// "0xc1ab".
std::string message_name(std::uint32_t id) {
    if (const char* name = known_message_name(id))
        return name;
    char text[16] = "0x";
    // A 32-bit id takes at most eight digits, so with the prefix and the zero byte it fills 11 of
    // the 16 characters and the conversion cannot run out of room. to_chars writes no zero byte
    // itself, so the end it returns is where one goes.
    auto [end, error] = std::to_chars(text + 2, text + sizeof text - 1, id, 16);
    *end = '\0';
    return text;
}

// Appends to `into` and does not clear it: message_fields relies on this to keep its "message"
// field in front, while a caller that uses a list again must empty it first. The window comes
// first among the fields added, whatever the message.
void decode_message(const MessageBits& message, std::vector<Field>& into, bool follow_pointers) {
    into.push_back({"hWnd", Value::handle(message.window, HandleKind::Window)});
    const Parameters* parameters = message_facts().parameters(message.id);
    if (!parameters)
        return;
    for (const Parameter& parameter : *parameters) {
        if (!parameter.name)
            break;
        // The field goes into the list first and its value is then written in place. If the
        // reading returns false, the field is the last one and can simply be popped; the reference
        // to it is dead from then on.
        Field& field = into.emplace_back(Field{parameter.name, Value()});
        if (!parameter.read(bits_of(message, parameter.part), follow_pointers, field.value))
            into.pop_back();
    }
}

// Trace::open_message asks this to decide whether fields made from an equal message may be kept.
LParamKind lparam_kind(std::uint32_t id) {
    return message_facts().lparam(id);
}

// Gives the fields of a message held as a value, the message's own name or id first and then what
// decode_message adds.
std::vector<Field> message_fields(const MessageBits& message) {
    const char* name = known_message_name(message.id);
    std::vector<Field> fields{{"message", name ? Value::symbol(name, message.id)
                                               : Value::number(message.id, Base::Hex8)}};
    // Pointers are not followed, because a message held as a value can be written out after the
    // structure it pointed to is gone.
    decode_message(message, fields, false);
    return fields;
}

} // namespace trace
