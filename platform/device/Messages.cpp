// The device's messages and timers.
#include "DeviceValues.h"
#include "WindowProcedures.h"
#include "backend/Windows.h"

#include <winbase.h>

namespace platform::backend {

namespace {

device::WindowSystem& window_system() {
    return current_device().windows();
}

} // namespace

LRESULT send_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return static_cast<LRESULT>(window_system().send(value_of(window), message, wparam, lparam));
}

void post_quit_message(int exit_code) {
    current_device().messages().post_quit(exit_code);
}

// Waits for the next message of the system's thread.
int get_message(MSG& msg, HWND, UINT, UINT) {
    device::Message message = current_device().get_message();
    msg.hwnd = native_from<HWND>(message.window);
    msg.message = message.id;
    msg.wParam = static_cast<WPARAM>(message.wparam);
    msg.lParam = static_cast<LPARAM>(message.lparam);
    // The time is the device's clock at the moment of retrieval, cut to 32 bits.
    msg.time = static_cast<DWORD>(current_device().now());
    msg.pt = POINT{0, 0};
    // Only WM_QUIT gives 0, and that is what ends a message loop. The message has been copied out
    // in full by then, so the exit code can still be read from its wParam.
    return message.id != WM_QUIT ? 1 : 0;
}

// Keys become characters only for the edit controls this device has none of.
BOOL translate_message(const MSG&) {
    return FALSE;
}

LRESULT dispatch_message(const MSG& msg) {
    return static_cast<LRESULT>(
        window_system().dispatch({value_of(msg.hwnd), msg.message, msg.wParam, msg.lParam}));
}

LRESULT default_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return static_cast<LRESULT>(
        window_system().default_procedure({value_of(window), message, wparam, lparam}));
}

LRESULT call_window_procedure(WNDPROC procedure, HWND window, UINT message, WPARAM wparam,
                              LPARAM lparam) {
    if (const device::WindowProcedure* stands_for = stood_for(procedure))
        return static_cast<LRESULT>((*stands_for)({value_of(window), message, wparam, lparam}));
    if (procedure)
        return procedure(window, message, wparam, lparam);
    return 0;
}

// Timers are the window's, with no procedure of their own.
bool accepts_timer(HWND window, TIMERPROC procedure) {
    // Refuses a null window, a window the device does not know, and any timer that brings its own
    // procedure. The error code depends only on whether the window was null.
    if (!window || !window_system().windows().find(value_of(window)) || procedure) {
        set_last_error(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

// Checks neither the window nor the procedure itself; accepts_timer holds those tests. The id is
// returned as it was given, including 0.
std::optional<UINT_PTR> set_timer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC) {
    device::Device& device = current_device();
    device.messages().set_timer(value_of(window), id, elapse, device.now());
    return id;
}

// The result is the device's answer as it stands, with no last error set here.
BOOL kill_timer(HWND window, UINT_PTR id) {
    return current_device().messages().kill_timer(value_of(window), id);
}

void keybd_event(BYTE vk, BYTE scan, DWORD flags, DWORD) {
    // Only the key-up bit is read from flags: with it the event is a release, without it a press.
    // Other flags are not passed on.
    window_system().key_event(vk, scan, (flags & KEYEVENTF_KEYUP) != 0);
}

} // namespace platform::backend
