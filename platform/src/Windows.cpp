/*
 * Implements the Win32 window calls on the device's window system, which holds the windows and
 * their state. The calls record themselves, find or pass on the window handle, act through the
 * window system and convert the answer to native types. Window text is set and read by sending
 * messages instead of touching the window's fields, and replacing a window procedure converts
 * between the program's and the device's forms of it.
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

// Gives null for a handle the window system does not know, so callers must test the result before
// using it.
device::Window* find_window(HWND hWnd) {
    return window_system().windows().find(value_of(hWnd));
}

// Commands without a name here are recorded as plain numbers, so 3 appears as the integer 3.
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
    device::Window* found = nullptr;
    if (lpClassName) {
        found = window_system().windows().find_by_class(lpClassName);
        if (found && lpWindowName && found->text != lpWindowName)
            found = nullptr;
    }
    // No match is an ordinary result: null is returned and no last error is set.
    if (!found)
        return call.returns<HWND>(nullptr, window_value(nullptr));
    HWND window = native_from<HWND>(found->handle);
    return call.returns(window, window_value(window));
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    TracedCall call("ShowWindow",
                    {{"hWnd", window_value(hWnd)}, {"nCmdShow", command_value(nCmdShow)}});
    device::Window* window = find_window(hWnd);
    if (!window) {
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    }
    // Read before the change, because the result is the earlier visibility: showing a hidden
    // window returns FALSE although it succeeds. Any command but SW_HIDE shows the window.
    bool was_visible = window->is_visible();
    window_system().show(value_of(hWnd), nCmdShow != SW_HIDE);
    return call.returns<BOOL>(was_visible, bool_value(was_visible));
}

// Only hiding is carried out; the window keeps its place and size.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    TracedCall call("SetWindowPos", {{"hWnd", window_value(hWnd)},
                                     {"hWndInsertAfter", window_value(hWndInsertAfter)},
                                     {"X", int_value(X)},
                                     {"Y", int_value(Y)},
                                     {"cx", int_value(cx)},
                                     {"cy", int_value(cy)},
                                     {"uFlags", hex_value(uFlags)}});
    if (!find_window(hWnd)) {
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    }
    if (uFlags & SWP_HIDEWINDOW)
        window_system().show(value_of(hWnd), false);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

BOOL SetForegroundWindow(HWND hWnd) {
    TracedCall call("SetForegroundWindow", {{"hWnd", window_value(hWnd)}});
    // The handle is not looked up here. The window system's answer is the result, and a refusal
    // sets no last error.
    BOOL result = window_system().set_foreground(value_of(hWnd));
    return call.returns(result, bool_value(result));
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    TracedCall call("EnableWindow",
                    {{"hWnd", window_value(hWnd)}, {"bEnable", bool_value(bEnable)}});
    if (!find_window(hWnd)) {
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    }
    // FALSE from here is not a failure. An unknown window also gives FALSE, but with the last
    // error set, so only that tells the two apart.
    BOOL was_disabled = window_system().enable(value_of(hWnd), bEnable != FALSE);
    return call.returns(was_disabled, bool_value(was_disabled));
}

BOOL IsWindowEnabled(HWND hWnd) {
    TracedCall call("IsWindowEnabled", {{"hWnd", window_value(hWnd)}});
    device::Window* window = find_window(hWnd);
    // An unknown window counts as not enabled, without a last error.
    BOOL enabled = window && window->is_enabled();
    return call.returns(enabled, bool_value(enabled));
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    TracedCall call("SetWindowTextW",
                    {{"hWnd", window_value(hWnd)}, {"lpString", string_value(lpString)}});
    if (!find_window(hWnd)) {
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    }
    // The string's address travels in the message as an integer, so the string must stay valid
    // until send returns. A zero answer becomes FALSE, with no last error set here.
    auto result = window_system().send(value_of(hWnd), WM_SETTEXT, 0,
                                       reinterpret_cast<std::intptr_t>(lpString));
    return call.returns<BOOL>(result != 0, bool_value(result != 0));
}

int GetWindowTextLengthW(HWND hWnd) {
    TracedCall call("GetWindowTextLengthW", {{"hWnd", window_value(hWnd)}});
    auto length = static_cast<int>(window_system().send(value_of(hWnd), WM_GETTEXTLENGTH));
    return call.returns(length, int_value(length));
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    TracedCall call("GetWindowTextW", {{"hWnd", window_value(hWnd)},
                                       {"lpString", pointer_value(lpString)},
                                       {"nMaxCount", int_value(nMaxCount)}});
    // Guards both uses below: a count of -1 would become an enormous unsigned size in the message,
    // and a null buffer would be written to when nothing is copied.
    if (nMaxCount <= 0 || !lpString)
        return call.returns(0, int_value(0));
    auto copied = static_cast<int>(window_system().send(value_of(hWnd), WM_GETTEXT,
                                                        static_cast<std::uint64_t>(nMaxCount),
                                                        reinterpret_cast<std::intptr_t>(lpString)));
    // With nothing copied the buffer may still hold old or unset data. Ending it here gives the
    // caller an empty string and keeps the trace, which reads up to the null, from running past
    // it.
    if (copied == 0)
        lpString[0] = 0;
    call.gives("lpString", string_value(lpString));
    return call.returns(copied, int_value(copied));
}

BOOL DestroyWindow(HWND hWnd) {
    TracedCall call("DestroyWindow", {{"hWnd", window_value(hWnd)}});
    // There is no lookup beforehand: a refusal by the window system is reported as an unknown
    // handle.
    if (!window_system().destroy_window(value_of(hWnd))) {
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    }
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

HWND GetParent(HWND hWnd) {
    TracedCall call("GetParent", {{"hWnd", window_value(hWnd)}});
    device::Window* window = find_window(hWnd);
    // The last error set here tells an unknown window from a known one whose parent converts to a
    // null handle.
    if (!window)
        return call.fails<HWND>(nullptr, window_value(nullptr), ERROR_INVALID_WINDOW_HANDLE);
    HWND parent = native_from<HWND>(window->parent);
    return call.returns(parent, window_value(parent));
}

namespace {

// A rectangle of the window, as `measure` gives it, into *lpRect.
template <typename Measure>
BOOL get_rect(const char* name, HWND hWnd, LPRECT lpRect, Measure measure) {
    // The handle is checked before the pointer, so a call with both wrong reports
    // ERROR_INVALID_WINDOW_HANDLE. *lpRect is written only once both checks have passed, and
    // `measure` can rely on a window that exists.
    TracedCall call(name, {{"hWnd", window_value(hWnd)}, {"lpRect", pointer_value(lpRect)}});
    device::Window* window = find_window(hWnd);
    if (!window)
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    if (!lpRect)
        return fail(call, ERROR_INVALID_PARAMETER);
    device::Rect rect = measure(*window);
    *lpRect = {rect.x, rect.y, rect.right(), rect.bottom()};
    call.gives("lpRect", rect_value(lpRect));
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

} // namespace

// The window's rectangle on the screen, frame included.
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    return get_rect("GetWindowRect", hWnd, lpRect, [](const device::Window& window) {
        return window_system().windows().screen_rect(window);
    });
}

// The client area's size, from its own corner.
BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    return get_rect("GetClientRect", hWnd, lpRect, [](const device::Window& window) {
        // Only the size is taken from the client rectangle. Its position is dropped, so left and
        // top come out as 0 wherever the client area lies in the window.
        return device::Rect{0, 0, window.client_rect().width, window.client_rect().height};
    });
}

namespace {

// Only the window procedure is kept among a window's data here.
template <typename Long>
Long set_window_long(TracedCall& call, HWND hWnd, int nIndex, Long dwNewLong) {
    if (nIndex != GWLP_WNDPROC)
        return call.fails<Long>(0, int_value(0), ERROR_INVALID_PARAMETER);
    // A null procedure is refused so that the window is not left without one. It also decides the
    // error: with a null procedure and an unknown window, the result is ERROR_INVALID_PARAMETER.
    if (!find_window(hWnd) || !dwNewLong)
        return call.fails<Long>(0, int_value(0),
                                dwNewLong ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    auto procedure = reinterpret_cast<WNDPROC>(static_cast<std::intptr_t>(dwNewLong));
    // The new procedure is converted to the form the window system takes, and the one it replaces
    // is converted back, so the program receives a WNDPROC it can pass messages on to.
    WNDPROC previous =
        program_procedure(window_system().subclass(value_of(hWnd), device_procedure(procedure)));
    return call.returns(static_cast<Long>(reinterpret_cast<std::intptr_t>(previous)),
                        pointer_value(reinterpret_cast<const void*>(previous)));
}

// The caller supplies the name because the two functions below record the same index under
// different constants.
Value index_value(int nIndex, const char* name) {
    return nIndex == GWLP_WNDPROC ? Value::symbol(name, nIndex) : int_value(nIndex);
}

} // namespace

#if UINTPTR_MAX > 0xFFFFFFFFu
// Built where pointers are wider than 32 bits, since a LONG could not hold a procedure's address
// there.
LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    TracedCall call("SetWindowLongPtrW",
                    {{"hWnd", window_value(hWnd)},
                     {"nIndex", index_value(nIndex, "GWLP_WNDPROC")},
                     {"dwNewLong", pointer_value(reinterpret_cast<const void*>(dwNewLong))}});
    return set_window_long(call, hWnd, nIndex, dwNewLong);
}
#else
// Pointers fit in 32 bits here, so LONG can carry the address. It goes through intptr_t to have a
// pointer's width before the cast.
LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
    TracedCall call("SetWindowLongW", {{"hWnd", window_value(hWnd)},
                                       {"nIndex", index_value(nIndex, "GWL_WNDPROC")},
                                       {"dwNewLong", pointer_value(reinterpret_cast<const void*>(
                                                         static_cast<std::intptr_t>(dwNewLong)))}});
    return set_window_long(call, hWnd, nIndex, dwNewLong);
}
#endif
