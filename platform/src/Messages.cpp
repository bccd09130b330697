/*
 * Links the program's message loop and window procedures to the device's window system and message
 * queue. GetMessageW takes a message from the device and fills in a MSG, which DispatchMessageW
 * turns back into a device message and sends to its window. SendMessageW goes to the window system
 * directly, without the queue. Timers, key events and the quit request are handed to the device,
 * while DefWindowProcW and CallWindowProcW let a window procedure pass a message on.
 */
#include "DeviceValues.h"
#include "WindowProcedures.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

namespace {

device::WindowSystem& window_system() {
    return current_device().windows();
}

// Gives GetMessageW and DispatchMessageW the same trace form, so one message can be followed from
// its arrival to its dispatch.
Value message_value(const MSG& msg) {
    return Value::message(msg.message, value_of(msg.hwnd), msg.wParam, msg.lParam);
}

} // namespace

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    TracedCall call("SendMessageW", {{"hWnd", window_value(hWnd)},
                                     {"Msg", message_id_value(Msg)},
                                     {"wParam", hex_value(static_cast<DWORD>(wParam))},
                                     {"lParam", message_lparam_value(Msg, lParam)}});
    auto result = static_cast<LRESULT>(window_system().send(value_of(hWnd), Msg, wParam, lParam));
    // Must follow the send: what a message hands back through lParam is there to be traced only
    // once the window procedure has run.
    give_message_output(call, Msg, wParam, lParam);
    return call.returns(result, int_value(result));
}

void PostQuitMessage(int nExitCode) {
    TracedCall call("PostQuitMessage", {{"nExitCode", int_value(nExitCode)}});
    current_device().messages().post_quit(nExitCode);
    call.returns_nothing();
}

// Waits for the next message of the system's thread; FALSE for the quit message.
BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    TracedCall call("GetMessageW", {{"lpMsg", pointer_value(lpMsg)},
                                    {"hWnd", window_value(hWnd)},
                                    {"wMsgFilterMin", number_value(wMsgFilterMin)},
                                    {"wMsgFilterMax", number_value(wMsgFilterMax)}});
    // The device supplies the message; the fields are then copied one by one because the native
    // structure has its own handle and parameter types.
    device::Message message = current_device().get_message();
    lpMsg->hwnd = native_from<HWND>(message.window);
    lpMsg->message = message.id;
    lpMsg->wParam = static_cast<WPARAM>(message.wparam);
    lpMsg->lParam = static_cast<LPARAM>(message.lparam);
    // The time is the device's clock at the moment of retrieval, cut to 32 bits.
    lpMsg->time = static_cast<DWORD>(current_device().now());
    lpMsg->pt = POINT{0, 0};
    // WM_QUIT ends the usual loop by returning FALSE, yet lpMsg is filled in for it as well, so
    // the caller can still read its parameters.
    BOOL result = message.id != WM_QUIT;
    call.gives("lpMsg", message_value(*lpMsg));
    return call.returns(result, bool_value(result));
}

// Keys become characters only for the edit controls this device has none of.
BOOL TranslateMessage(const MSG* lpMsg) {
    TracedCall call("TranslateMessage", {{"lpMsg", pointer_value(lpMsg)}});
    return call.returns<BOOL>(FALSE, bool_value(FALSE));
}

// lpMsg must point to a message, since its fields are read already for the trace. The result is
// that of the window's procedure.
LRESULT DispatchMessageW(const MSG* lpMsg) {
    TracedCall call("DispatchMessageW", {{"lpMsg", message_value(*lpMsg)}});
    auto result = static_cast<LRESULT>(window_system().dispatch(
        {value_of(lpMsg->hwnd), lpMsg->message, lpMsg->wParam, lpMsg->lParam}));
    return call.returns(result, int_value(result));
}

// Makes no trace entry of its own, unlike the other calls here.
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return static_cast<LRESULT>(
        window_system().default_procedure({value_of(hWnd), Msg, wParam, lParam}));
}

// Runs a window procedure that the program got earlier, typically the one it replaced when
// subclassing a window.
LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    TracedCall call("CallWindowProcW",
                    {{"lpPrevWndFunc", pointer_value(reinterpret_cast<const void*>(lpPrevWndFunc))},
                     {"hWnd", window_value(hWnd)},
                     {"Msg", message_id_value(Msg)},
                     {"wParam", hex_value(static_cast<DWORD>(wParam))},
                     {"lParam", message_lparam_value(Msg, lParam)}});
    LRESULT result = 0;
    // A WNDPROC may represent a procedure kept by the device, so stood_for is asked first and that
    // procedure is run with a device message. Only a pointer it does not recognise is called as a
    // function. With a null pointer the result stays 0.
    if (const device::WindowProcedure* procedure = stood_for(lpPrevWndFunc))
        result = static_cast<LRESULT>((*procedure)({value_of(hWnd), Msg, wParam, lParam}));
    else if (lpPrevWndFunc)
        result = lpPrevWndFunc(hWnd, Msg, wParam, lParam);
    give_message_output(call, Msg, wParam, lParam);
    return call.returns(result, int_value(result));
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    TracedCall call("SetTimer", {{"hWnd", window_value(hWnd)},
                                 {"nIDEvent", int_value(static_cast<long long>(nIDEvent))},
                                 {"uElapse", number_value(uElapse)},
                                 {"lpTimerFunc", Value::pointer(lpTimerFunc != nullptr)}});
    device::Device& device = current_device();
    // A timer needs a known window and no callback. A null window gives
    // ERROR_INVALID_WINDOW_HANDLE; an unknown window or a given callback gives
    // ERROR_INVALID_PARAMETER.
    if (!hWnd || !window_system().windows().find(value_of(hWnd)) || lpTimerFunc)
        return call.fails<UINT_PTR>(0, int_value(0),
                                    hWnd ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    // Simulated failures are chosen by timer id, so one timer of a program can fail while its
    // others start.
    if (device.faults().call_fails("SetTimer", static_cast<std::int64_t>(nIDEvent)))
        return call.fails<UINT_PTR>(0, int_value(0), ERROR_NOT_ENOUGH_MEMORY);
    // The present time is handed over with the interval, giving the queue the point from which
    // uElapse counts.
    device.messages().set_timer(value_of(hWnd), nIDEvent, uElapse, device.now());
    return call.returns(nIDEvent, int_value(static_cast<long long>(nIDEvent)));
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    TracedCall call("KillTimer", {{"hWnd", window_value(hWnd)},
                                  {"uIDEvent", int_value(static_cast<long long>(uIDEvent))}});
    // Window and id together name the timer, the same pair that SetTimer registered.
    BOOL killed = current_device().messages().kill_timer(value_of(hWnd), uIDEvent);
    return call.returns(killed, bool_value(killed));
}

void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, DWORD dwExtraInfo) {
    TracedCall call("keybd_event", {{"bVk", byte_value(bVk)},
                                    {"bScan", byte_value(bScan)},
                                    {"dwFlags", dwFlags & KEYEVENTF_KEYUP
                                                    ? Value::symbol("KEYEVENTF_KEYUP", dwFlags)
                                                    : number_value(dwFlags)},
                                    {"dwExtraInfo", number_value(dwExtraInfo)}});
    // The window system takes a plain up-or-down flag: without KEYEVENTF_KEYUP the event is a key
    // press, so a full keystroke takes two calls.
    window_system().key_event(bVk, bScan, (dwFlags & KEYEVENTF_KEYUP) != 0);
    call.returns_nothing();
}
