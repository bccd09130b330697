/*
 * Turns taps and key strokes into system input. A press and its lift are separate calls, so the
 * caller decides how long the finger or key stays down and has to pair each down with its up.
 */
#include "Hand.h"

namespace world {

namespace {

constexpr BYTE kShiftScanCode = 0x2A;

INPUT mouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    return input;
}

// Absolute coordinates run from 0 to 65535 over the screen's first to last pixel.
LONG normalised(LONG value, int extent) {
    if (extent <= 1)
        return 0;
    // Rounded to the nearest step: with an extent of 1024, pixel 1023 gives 65535 and pixel 512
    // gives (33553920 + 511) / 1023 = 32800.
    return static_cast<LONG>((static_cast<long long>(value) * 65535 + (extent - 1) / 2) /
                             (extent - 1));
}

} // namespace

bool finger_down(POINT point) {
    INPUT move = mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
                       normalised(point.x, GetSystemMetrics(SM_CXSCREEN)),
                       normalised(point.y, GetSystemMetrics(SM_CYSCREEN)));
    SendInput(1, &move, sizeof move);
    POINT reached{};
    GetCursorPos(&reached);
    bool there = reached.x == point.x && reached.y == point.y;
    if (!there)
        SetCursorPos(point.x, point.y);
    // Sent without coordinates, so it presses wherever the pointer is; the position has to be
    // settled first.
    INPUT down = mouse(MOUSEEVENTF_LEFTDOWN);
    SendInput(1, &down, sizeof down);
    return there;
}

void finger_up() {
    INPUT up = mouse(MOUSEEVENTF_LEFTUP);
    SendInput(1, &up, sizeof up);
}

void key_down(unsigned virtual_key, unsigned scan_code, bool shift, bool extended) {
    if (shift)
        keybd_event(VK_SHIFT, kShiftScanCode, 0, 0);
    keybd_event(static_cast<BYTE>(virtual_key), static_cast<BYTE>(scan_code),
                extended ? KEYEVENTF_EXTENDEDKEY : 0, 0);
}

void key_up(unsigned virtual_key, unsigned scan_code, bool shift, bool extended) {
    keybd_event(static_cast<BYTE>(virtual_key), static_cast<BYTE>(scan_code),
                KEYEVENTF_KEYUP | (extended ? KEYEVENTF_EXTENDEDKEY : 0), 0);
    // Shift is lifted after the key, mirroring key_down, so it is held for the key's whole stroke.
    if (shift)
        keybd_event(VK_SHIFT, kShiftScanCode, KEYEVENTF_KEYUP, 0);
}

} // namespace world
