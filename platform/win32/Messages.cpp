// Messages and timers of the real API.
#include "Win32Context.h"
#include "WindowMessages.h"
#include "backend/Windows.h"

#include "native/Windowing.h"

namespace platform::backend {

namespace {

// Our window procedures have the real ones' signature in neutral types.
win32native::WindowProcedure neutral(WNDPROC procedure) {
    // The cast changes the type only. Windows calls through the result, so both signatures must
    // keep the same calling convention and argument sizes.
    return reinterpret_cast<win32native::WindowProcedure>(procedure);
}

} // namespace

LRESULT send_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return win32native::send_message(window, message, wparam, lparam);
}

void post_quit_message(int exit_code) {
    win32native::post_quit_message(exit_code);
}

int get_message(MSG& msg, HWND window, UINT filter_min, UINT filter_max) {
    win32native::Message message{};
    int result = win32native::get_message(&message, window, filter_min, filter_max);
    // A result of -1 means the call failed and there is no message, so msg keeps its contents.
    // Both 0, which stands for WM_QUIT, and positive results hand the message on.
    if (result != -1)
        msg = from_native(message);
    return result;
}

// Character messages made from key presses are posted to the queue and this message stays
// unchanged, so a loop calls this before dispatch_message.
BOOL translate_message(const MSG& message) {
    return win32native::translate_message(to_native(message));
}

LRESULT dispatch_message(const MSG& message) {
    return win32native::dispatch_message(to_native(message));
}

LRESULT default_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return win32native::default_window_procedure(window, message, wparam, lparam);
}

LRESULT call_window_procedure(WNDPROC procedure, HWND window, UINT message, WPARAM wparam,
                              LPARAM lparam) {
    // Windows may give a handle in place of a subclassed window's procedure, so it is passed on
    // and not called directly.
    return win32native::call_window_procedure(neutral(procedure), window, message, wparam, lparam);
}

// Windows checks a timer's arguments itself.
bool accepts_timer(HWND, TIMERPROC) {
    return true;
}

std::optional<UINT_PTR> set_timer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    // With a null window Windows chooses the identifier itself, so kill_timer needs the returned
    // value and not id. Zero means no timer was made.
    UINT_PTR timer = win32native::set_timer(
        window, id, elapse, reinterpret_cast<win32native::TimerProcedure>(procedure));
    if (!timer)
        return std::nullopt;
    return timer;
}

BOOL kill_timer(HWND window, UINT_PTR id) {
    return win32native::kill_timer(window, id);
}

void keybd_event(BYTE vk, BYTE scan, DWORD flags, DWORD extra_info) {
    win32native::keybd_event(vk, scan, flags, extra_info);
}

} // namespace platform::backend
