#include "TracedCall.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

namespace {

device::WindowSystem& window_system() {
    return current_device().windows();
}

device::Window* find_window(HWND hWnd) {
    return window_system().windows().find(value_of(hWnd));
}

std::string show_command(int nCmdShow) {
    switch (nCmdShow) {
    case SW_HIDE:
        return "SW_HIDE";
    case SW_SHOWNORMAL:
        return "SW_SHOWNORMAL";
    case SW_SHOW:
        return "SW_SHOW";
    default:
        return std::to_string(nCmdShow);
    }
}

} // namespace

HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
    TracedCall call("FindWindowW", {show_string(lpClassName), show_string(lpWindowName)});
    device::Window* found = nullptr;
    if (lpClassName) {
        found = window_system().windows().find_by_class(lpClassName);
        if (found && lpWindowName && found->text != lpWindowName)
            found = nullptr;
    }
    if (!found)
        return call.returns<HWND>(nullptr, "NULL");
    return call.returns(native_from<HWND>(found->handle), show_value(found->handle));
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    TracedCall call("ShowWindow", {show_window(hWnd), show_command(nCmdShow)});
    device::Window* window = find_window(hWnd);
    if (!window) {
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    }
    bool was_visible = window->is_visible();
    window_system().show(value_of(hWnd), nCmdShow != SW_HIDE);
    return call.returns<BOOL>(was_visible, show_bool(was_visible));
}

// Only hiding is carried out; the window keeps its place and size.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    TracedCall call("SetWindowPos", {show_window(hWnd), show_window(hWndInsertAfter), show_int(X),
                                     show_int(Y), show_int(cx), show_int(cy), show_value(uFlags)});
    if (!find_window(hWnd)) {
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    }
    if (uFlags & SWP_HIDEWINDOW)
        window_system().show(value_of(hWnd), false);
    return call.returns<BOOL>(TRUE, "TRUE");
}

BOOL SetForegroundWindow(HWND hWnd) {
    TracedCall call("SetForegroundWindow", {show_window(hWnd)});
    BOOL result = window_system().set_foreground(value_of(hWnd));
    return call.returns(result, show_bool(result));
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    TracedCall call("EnableWindow", {show_window(hWnd), show_bool(bEnable)});
    if (!find_window(hWnd)) {
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    }
    BOOL was_disabled = window_system().enable(value_of(hWnd), bEnable != FALSE);
    return call.returns(was_disabled, show_bool(was_disabled));
}

BOOL IsWindowEnabled(HWND hWnd) {
    TracedCall call("IsWindowEnabled", {show_window(hWnd)});
    device::Window* window = find_window(hWnd);
    BOOL enabled = window && window->is_enabled();
    return call.returns(enabled, show_bool(enabled));
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    TracedCall call("SetWindowTextW", {show_window(hWnd), show_string(lpString)});
    if (!find_window(hWnd)) {
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    }
    auto result = window_system().send(value_of(hWnd), WM_SETTEXT, 0,
                                       reinterpret_cast<std::intptr_t>(lpString));
    return call.returns<BOOL>(result != 0, show_bool(result != 0));
}

int GetWindowTextLengthW(HWND hWnd) {
    TracedCall call("GetWindowTextLengthW", {show_window(hWnd)});
    auto length = static_cast<int>(window_system().send(value_of(hWnd), WM_GETTEXTLENGTH));
    return call.returns(length, show_int(length));
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    TracedCall call("GetWindowTextW",
                    {show_window(hWnd), show_pointer(lpString), show_int(nMaxCount)});
    if (nMaxCount <= 0 || !lpString)
        return call.returns(0, "0");
    auto copied = static_cast<int>(window_system().send(value_of(hWnd), WM_GETTEXT,
                                                        static_cast<std::uint64_t>(nMaxCount),
                                                        reinterpret_cast<std::intptr_t>(lpString)));
    if (copied == 0)
        lpString[0] = 0;
    return call.returns(copied, show_int(copied) + " " + show_string(lpString));
}

BOOL DestroyWindow(HWND hWnd) {
    TracedCall call("DestroyWindow", {show_window(hWnd)});
    if (!window_system().destroy_window(value_of(hWnd))) {
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    }
    return call.returns<BOOL>(TRUE, "TRUE");
}
