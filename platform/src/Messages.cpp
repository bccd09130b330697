#include "TracedCall.h"

#include "device/MessageNames.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

namespace {

device::WindowSystem& window_system() {
    return current_device().windows();
}

std::string show_message(const MSG& msg) {
    device::Message message{value_of(msg.hwnd), msg.message, msg.wParam, msg.lParam};
    std::string text = device::message_name(msg.message);
    for (const std::string& argument : device::message_arguments(message))
        text += " " + argument;
    return text;
}

} // namespace

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    TracedCall call("SendMessageW", {show_window(hWnd), device::message_name(Msg),
                                     show_value(static_cast<std::uint32_t>(wParam)),
                                     show_value(static_cast<std::uint32_t>(lParam))});
    auto result = static_cast<LRESULT>(window_system().send(value_of(hWnd), Msg, wParam, lParam));
    return call.returns(result, show_int(result));
}

void PostQuitMessage(int nExitCode) {
    TracedCall call("PostQuitMessage", {show_int(nExitCode)});
    current_device().messages().post_quit(nExitCode);
    call.finish("");
}

// Waits for the next message of the system's thread; FALSE for the quit message.
BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    TracedCall call("GetMessageW", {show_pointer(lpMsg), show_window(hWnd),
                                    show_dword(wMsgFilterMin), show_dword(wMsgFilterMax)});
    device::Message message = current_device().get_message();
    lpMsg->hwnd = native_from<HWND>(message.window);
    lpMsg->message = message.id;
    lpMsg->wParam = static_cast<WPARAM>(message.wparam);
    lpMsg->lParam = static_cast<LPARAM>(message.lparam);
    lpMsg->time = static_cast<DWORD>(current_device().now());
    lpMsg->pt = POINT{0, 0};
    BOOL result = message.id != WM_QUIT;
    return call.returns(result, show_bool(result) + " (" + show_message(*lpMsg) + ")");
}

// Keys become characters only for the edit controls this device has none of.
BOOL TranslateMessage(const MSG* lpMsg) {
    TracedCall call("TranslateMessage", {show_pointer(lpMsg)});
    return call.returns<BOOL>(FALSE, "FALSE");
}

LRESULT DispatchMessageW(const MSG* lpMsg) {
    TracedCall call("DispatchMessageW", {show_message(*lpMsg)});
    auto result = static_cast<LRESULT>(window_system().dispatch(
        {value_of(lpMsg->hwnd), lpMsg->message, lpMsg->wParam, lpMsg->lParam}));
    return call.returns(result, show_int(result));
}

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return static_cast<LRESULT>(
        window_system().default_procedure({value_of(hWnd), Msg, wParam, lParam}));
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    TracedCall call("SetTimer", {show_window(hWnd), show_int(static_cast<long long>(nIDEvent)),
                                 show_dword(uElapse), lpTimerFunc ? "&" : "NULL"});
    device::Device& device = current_device();
    if (!hWnd || !window_system().windows().find(value_of(hWnd)) || lpTimerFunc) {
        set_last_error(hWnd ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return call.returns<UINT_PTR>(0, with_error("0"));
    }
    device.messages().set_timer(value_of(hWnd), nIDEvent, uElapse, device.now());
    return call.returns(nIDEvent, show_int(static_cast<long long>(nIDEvent)));
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    TracedCall call("KillTimer", {show_window(hWnd), show_int(static_cast<long long>(uIDEvent))});
    BOOL killed = current_device().messages().kill_timer(value_of(hWnd), uIDEvent);
    return call.returns(killed, show_bool(killed));
}

void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, DWORD dwExtraInfo) {
    TracedCall call("keybd_event",
                    {show_byte(bVk), show_byte(bScan),
                     dwFlags & KEYEVENTF_KEYUP ? "KEYEVENTF_KEYUP" : "0", show_dword(dwExtraInfo)});
    window_system().key_event(bVk, bScan, (dwFlags & KEYEVENTF_KEYUP) != 0);
    call.finish("");
}
