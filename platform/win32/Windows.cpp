#include "Win32Context.h"

#include "native/Windowing.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

namespace {

Value command_value(int nCmdShow) {
    switch (nCmdShow) {
    case SW_HIDE:
        return Value::symbol("SW_HIDE", nCmdShow);
    case SW_SHOWNORMAL:
        return Value::symbol("SW_SHOWNORMAL", nCmdShow);
    case SW_SHOW:
        return Value::symbol("SW_SHOW", nCmdShow);
    default:
        return int_value(nCmdShow);
    }
}

} // namespace

HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
    TracedCall call("FindWindowW", {{"lpClassName", string_value(lpClassName)},
                                    {"lpWindowName", string_value(lpWindowName)}});
    auto* window = static_cast<HWND>(win32native::find_window(lpClassName, lpWindowName));
    return call.returns(window, window_value(window));
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    TracedCall call("ShowWindow",
                    {{"hWnd", window_value(hWnd)}, {"nCmdShow", command_value(nCmdShow)}});
    BOOL was_visible = win32native::show_window(hWnd, nCmdShow);
    return call.returns<BOOL>(was_visible, bool_value(was_visible));
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    TracedCall call("SetWindowPos", {{"hWnd", window_value(hWnd)},
                                     {"hWndInsertAfter", window_value(hWndInsertAfter)},
                                     {"X", int_value(X)},
                                     {"Y", int_value(Y)},
                                     {"cx", int_value(cx)},
                                     {"cy", int_value(cy)},
                                     {"uFlags", hex_value(uFlags)}});
    if (!win32native::set_window_pos(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags))
        return failed(call);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

BOOL SetForegroundWindow(HWND hWnd) {
    TracedCall call("SetForegroundWindow", {{"hWnd", window_value(hWnd)}});
    BOOL result = win32native::set_foreground_window(hWnd);
    return call.returns(result, bool_value(result));
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    TracedCall call("EnableWindow",
                    {{"hWnd", window_value(hWnd)}, {"bEnable", bool_value(bEnable)}});
    BOOL was_disabled = win32native::enable_window(hWnd, bEnable != FALSE);
    return call.returns(was_disabled, bool_value(was_disabled));
}

BOOL IsWindowEnabled(HWND hWnd) {
    TracedCall call("IsWindowEnabled", {{"hWnd", window_value(hWnd)}});
    BOOL enabled = win32native::is_window_enabled(hWnd);
    return call.returns(enabled, bool_value(enabled));
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    TracedCall call("SetWindowTextW",
                    {{"hWnd", window_value(hWnd)}, {"lpString", string_value(lpString)}});
    if (!win32native::set_window_text(hWnd, lpString))
        return failed(call);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

int GetWindowTextLengthW(HWND hWnd) {
    TracedCall call("GetWindowTextLengthW", {{"hWnd", window_value(hWnd)}});
    int length = win32native::get_window_text_length(hWnd);
    return call.returns(length, int_value(length));
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    TracedCall call("GetWindowTextW", {{"hWnd", window_value(hWnd)},
                                       {"lpString", pointer_value(lpString)},
                                       {"nMaxCount", int_value(nMaxCount)}});
    if (nMaxCount <= 0 || !lpString)
        return call.returns(0, int_value(0));
    int copied = win32native::get_window_text(hWnd, lpString, nMaxCount);
    if (copied == 0)
        lpString[0] = 0;
    call.gives("lpString", string_value(lpString));
    return call.returns(copied, int_value(copied));
}

BOOL DestroyWindow(HWND hWnd) {
    TracedCall call("DestroyWindow", {{"hWnd", window_value(hWnd)}});
    if (!win32native::destroy_window(hWnd))
        return failed(call);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

namespace {

using RectGetter = bool (*)(void* window, std::int32_t edges[4]);

BOOL get_rect(const char* name, RectGetter get, HWND hWnd, LPRECT lpRect) {
    TracedCall call(name, {{"hWnd", window_value(hWnd)}, {"lpRect", pointer_value(lpRect)}});
    if (!lpRect)
        return fail(call, ERROR_INVALID_PARAMETER);
    std::int32_t edges[4] = {};
    if (!get(hWnd, edges))
        return failed(call);
    *lpRect = {edges[0], edges[1], edges[2], edges[3]};
    call.gives("lpRect", rect_value(lpRect));
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

} // namespace

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    return get_rect("GetWindowRect", win32native::get_window_rect, hWnd, lpRect);
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    return get_rect("GetClientRect", win32native::get_client_rect, hWnd, lpRect);
}

HWND GetParent(HWND hWnd) {
    TracedCall call("GetParent", {{"hWnd", window_value(hWnd)}});
    set_last_error(ERROR_SUCCESS);
    auto* parent = static_cast<HWND>(win32native::get_parent(hWnd));
    if (!parent && last_error() != ERROR_SUCCESS)
        return failed<HWND>(call, nullptr, window_value(nullptr));
    return call.returns(parent, window_value(parent));
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    TracedCall call("SetWindowLongPtrW",
                    {{"hWnd", window_value(hWnd)},
                     {"nIndex", nIndex == GWLP_WNDPROC ? Value::symbol("GWLP_WNDPROC", nIndex)
                                                       : int_value(nIndex)},
                     {"dwNewLong", pointer_value(reinterpret_cast<const void*>(dwNewLong))}});
    set_last_error(ERROR_SUCCESS);
    LONG_PTR previous = win32native::set_window_long_ptr(hWnd, nIndex, dwNewLong);
    if (!previous && last_error() != ERROR_SUCCESS)
        return failed<LONG_PTR>(call, 0, int_value(0));
    return call.returns(previous, pointer_value(reinterpret_cast<const void*>(previous)));
}
