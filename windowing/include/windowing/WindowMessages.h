// The window messages, styles and codes as the platform defines them: the vocabulary the
// device's window system works in, the platform's calls pass on and the trace reads.
#pragma once

#include <cstdint>

namespace windowing {

namespace MessageId {
inline constexpr std::uint32_t Null = 0x0000;
inline constexpr std::uint32_t Create = 0x0001;
inline constexpr std::uint32_t Destroy = 0x0002;
inline constexpr std::uint32_t Activate = 0x0006;
inline constexpr std::uint32_t SetFocus = 0x0007;
inline constexpr std::uint32_t KillFocus = 0x0008;
inline constexpr std::uint32_t Enable = 0x000A;
inline constexpr std::uint32_t SetText = 0x000C;
inline constexpr std::uint32_t GetText = 0x000D;
inline constexpr std::uint32_t GetTextLength = 0x000E;
inline constexpr std::uint32_t Paint = 0x000F;
inline constexpr std::uint32_t Close = 0x0010;
inline constexpr std::uint32_t EraseBackground = 0x0014;
inline constexpr std::uint32_t Quit = 0x0012;
inline constexpr std::uint32_t ShowWindow = 0x0018;
inline constexpr std::uint32_t SetFont = 0x0030;
inline constexpr std::uint32_t GetFont = 0x0031;
inline constexpr std::uint32_t GetMinMaxInfo = 0x0024;
inline constexpr std::uint32_t NextDialogControl = 0x0028;
inline constexpr std::uint32_t DrawItem = 0x002B;
inline constexpr std::uint32_t MeasureItem = 0x002C;
inline constexpr std::uint32_t DeleteItem = 0x002D;
inline constexpr std::uint32_t CompareItem = 0x0039;
inline constexpr std::uint32_t WindowPosChanging = 0x0046;
inline constexpr std::uint32_t WindowPosChanged = 0x0047;
inline constexpr std::uint32_t CopyData = 0x004A;
inline constexpr std::uint32_t Notify = 0x004E;
inline constexpr std::uint32_t StyleChanging = 0x007C;
inline constexpr std::uint32_t StyleChanged = 0x007D;
inline constexpr std::uint32_t SetIcon = 0x0080;
inline constexpr std::uint32_t NcCreate = 0x0081;
inline constexpr std::uint32_t NcDestroy = 0x0082;
inline constexpr std::uint32_t NcCalcSize = 0x0083;
inline constexpr std::uint32_t GetDlgCode = 0x0087;
inline constexpr std::uint32_t KeyDown = 0x0100;
inline constexpr std::uint32_t KeyUp = 0x0101;
inline constexpr std::uint32_t InitDialog = 0x0110;
inline constexpr std::uint32_t Command = 0x0111;
inline constexpr std::uint32_t Timer = 0x0113;
inline constexpr std::uint32_t LButtonDown = 0x0201;
inline constexpr std::uint32_t LButtonUp = 0x0202;
inline constexpr std::uint32_t LButtonDblClk = 0x0203;
inline constexpr std::uint32_t ButtonGetState = 0x00F2;
inline constexpr std::uint32_t ButtonSetState = 0x00F3;
inline constexpr std::uint32_t ComboShowDropDown = 0x014F;
// The first number of the range the platform leaves to each window class for its own messages. It
// means this request only when sent to a dialog; another class may use 0x0400 for something else,
// so the receiving window has to be known before the id is read.
inline constexpr std::uint32_t DialogGetDefId = 0x0400;
} // namespace MessageId

namespace Style {
// The top bit of the style word, which is why these constants are unsigned: in a signed 32-bit
// type it would be the sign.
inline constexpr std::uint32_t Popup = 0x80000000;
inline constexpr std::uint32_t Child = 0x40000000;
inline constexpr std::uint32_t Visible = 0x10000000;
inline constexpr std::uint32_t Disabled = 0x08000000;
inline constexpr std::uint32_t Group = 0x00020000;
inline constexpr std::uint32_t TabStop = 0x00010000;
// This and the next are read as dialog styles. The low 16 bits of a style belong to the window's
// class, so the same bits mean something else on a button.
inline constexpr std::uint32_t DialogSetFont = 0x0040;
inline constexpr std::uint32_t DialogSetForeground = 0x0200;
// The low four bits hold one button type as a number, not a set of flags. Mask first and then
// compare for equality: a style of 0x5001000B masked gives 0x000B, an owner-drawn button, while
// testing single bits would also match other types.
inline constexpr std::uint32_t ButtonTypeMask = 0x000F;
inline constexpr std::uint32_t ButtonOwnerDraw = 0x000B;
inline constexpr std::uint32_t ButtonNotify = 0x4000;
} // namespace Style

namespace ExStyle {
inline constexpr std::uint32_t StaticEdge = 0x00020000;
inline constexpr std::uint32_t CaptionOkButton = 0x80000000;
} // namespace ExStyle

namespace OwnerDraw {
inline constexpr std::uint32_t TypeButton = 4;
// The actions are separate bits of item_action, so they are tested with a mask.
inline constexpr std::uint32_t DrawEntire = 1;
inline constexpr std::uint32_t SelectionChanged = 2;
inline constexpr std::uint32_t FocusChanged = 4;
// The states are bits of item_state, a different field from item_action: the value 4 is Disabled
// here but FocusChanged there.
inline constexpr std::uint32_t Selected = 0x0001;
inline constexpr std::uint32_t Disabled = 0x0004;
inline constexpr std::uint32_t Focus = 0x0010;
} // namespace OwnerDraw

namespace ActivateState {
// Carried in the low word of the activation message's wParam. Two values mean that the window
// becomes active, so compare with Inactive when the way it was activated does not matter.
inline constexpr std::uint32_t Inactive = 0;
inline constexpr std::uint32_t Active = 1;
inline constexpr std::uint32_t ClickActive = 2;
} // namespace ActivateState

namespace VirtualKey {
inline constexpr std::uint32_t Tab = 0x09;
inline constexpr std::uint32_t Return = 0x0D;
inline constexpr std::uint32_t Shift = 0x10;
inline constexpr std::uint32_t Escape = 0x1B;
inline constexpr std::uint32_t Space = 0x20;
inline constexpr std::uint32_t Left = 0x25;
inline constexpr std::uint32_t Up = 0x26;
inline constexpr std::uint32_t Right = 0x27;
inline constexpr std::uint32_t Down = 0x28;
} // namespace VirtualKey

namespace ButtonNotification {
// A button's notification arrives in the high word of the command message's wParam, with the
// control's id in the low word.
inline constexpr std::uint32_t Clicked = 0;
inline constexpr std::uint32_t DoubleClicked = 5;
inline constexpr std::uint32_t SetFocus = 6;
inline constexpr std::uint32_t KillFocus = 7;
} // namespace ButtonNotification

namespace DialogCode {
inline constexpr std::int64_t Button = 0x2000;
} // namespace DialogCode

// The layout of the platform's owner-draw request, as WM_DRAWITEM points to it.
struct DrawItemData {
    std::uint32_t control_type = 0;
    std::uint32_t control_id = 0;
    std::uint32_t item_id = 0;
    std::uint32_t item_action = 0;
    std::uint32_t item_state = 0;
    // The handles and item_data are as wide as a pointer, so the offsets depend on the build. With
    // 64-bit pointers, the five 32-bit fields take 20 bytes, four bytes of padding follow, and
    // item_window starts at 24; with 32-bit pointers it starts at 20. The order and widths must
    // stay as they are.
    std::uintptr_t item_window = 0;
    std::uintptr_t dc = 0;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::uintptr_t item_data = 0;
};

inline constexpr std::uint32_t kIdOk = 1;
inline constexpr std::uint32_t kIdCancel = 2;

// Each half is cut to 16 bits, so larger values lose their upper bits. Control id 1 with
// notification 5 gives 0x00050001.
inline constexpr std::uint64_t make_wparam(std::uint32_t low, std::uint32_t high) {
    return (low & 0xFFFF) | (static_cast<std::uint64_t>(high & 0xFFFF) << 16);
}
// Negative halves keep their 16-bit pattern: -1 and 2 give 0x0002FFFF. The halves are joined
// unsigned and then widened, so the result is never negative, even when high is.
inline constexpr std::int64_t make_lparam(int low, int high) {
    return static_cast<std::int64_t>((static_cast<std::uint32_t>(low) & 0xFFFF) |
                                     ((static_cast<std::uint32_t>(high) & 0xFFFF) << 16));
}
// The word comes back without a sign: a coordinate packed as -1 reads as 65535 until the caller
// narrows it to a signed 16-bit type.
inline constexpr std::uint32_t low_word(std::uint64_t value) {
    return value & 0xFFFF;
}
// Bits 16 to 31 only; whatever a 64-bit value holds above them is dropped.
inline constexpr std::uint32_t high_word(std::uint64_t value) {
    return (value >> 16) & 0xFFFF;
}

} // namespace windowing
