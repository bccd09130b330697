/*
 * Carries out the window calls through the back end and traces their arguments and results. Where
 * is_window is asked, it comes after the arguments are recorded and before the back end acts, so a
 * refused handle ends the call with ERROR_INVALID_WINDOW_HANDLE and nothing changed. Other calls
 * leave judging the handle to the back end. The rectangle calls share get_rect, and the two forms
 * of SetWindowLong share set_window_long. A back end result held in an optional keeps a failure
 * apart from a valid zero or null.
 */
#include "backend/Windows.h"
#include "Face.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

namespace {

// Names three common commands for the trace; others are shown as plain numbers, so SW_MINIMIZE
// appears as 6.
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
    TracedCall call{
        "FindWindowW",
        {{"lpClassName", string_value(lpClassName)}, {"lpWindowName", string_value(lpWindowName)}}};
    // Null goes through the ordinary return path, so finding no window is not treated as a failure
    // here.
    HWND window = backend::find_window(lpClassName, lpWindowName);
    return call.returns(window, window_value(window));
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    TracedCall call{"ShowWindow",
                    {{"hWnd", window_value(hWnd)}, {"nCmdShow", command_value(nCmdShow)}}};
    if (!backend::is_window(hWnd))
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    // The result is the earlier visibility and not a sign of success: showing a hidden window
    // returns FALSE although the call worked. Only the handle check above reports a failure.
    BOOL was_visible = backend::show_window(hWnd, nCmdShow);
    return call.returns<BOOL>(was_visible, bool_value(was_visible));
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    TracedCall call{"SetWindowPos",
                    {{"hWnd", window_value(hWnd)},
                     {"hWndInsertAfter", window_value(hWndInsertAfter)},
                     {"X", int_value(X)},
                     {"Y", int_value(Y)},
                     {"cx", int_value(cx)},
                     {"cy", int_value(cy)},
                     {"uFlags", hex_value(uFlags)}}};
    if (!backend::is_window(hWnd))
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    if (!backend::set_window_pos(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags))
        return failed(call);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

BOOL SetForegroundWindow(HWND hWnd) {
    TracedCall call{"SetForegroundWindow", {{"hWnd", window_value(hWnd)}}};
    // No is_window check comes first; the back end's answer is passed on as it is, FALSE included.
    BOOL result = backend::set_foreground_window(hWnd);
    return call.returns(result, bool_value(result));
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    TracedCall call{"EnableWindow",
                    {{"hWnd", window_value(hWnd)}, {"bEnable", bool_value(bEnable)}}};
    if (!backend::is_window(hWnd))
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    // As with ShowWindow, this is the earlier state: disabling an enabled window returns FALSE,
    // and disabling it again returns TRUE.
    BOOL was_disabled = backend::enable_window(hWnd, bEnable);
    return call.returns(was_disabled, bool_value(was_disabled));
}

BOOL IsWindowEnabled(HWND hWnd) {
    TracedCall call{"IsWindowEnabled", {{"hWnd", window_value(hWnd)}}};
    BOOL enabled = backend::is_window_enabled(hWnd);
    return call.returns(enabled, bool_value(enabled));
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    TracedCall call{"SetWindowTextW",
                    {{"hWnd", window_value(hWnd)}, {"lpString", string_value(lpString)}}};
    if (!backend::is_window(hWnd))
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    // Empty means failure and leads to failed; a value, even FALSE, is returned to the caller as
    // the call's result.
    std::optional<BOOL> set = backend::set_window_text(hWnd, lpString);
    if (!set)
        return failed(call);
    return call.returns<BOOL>(*set, bool_value(*set));
}

int GetWindowTextLengthW(HWND hWnd) {
    TracedCall call{"GetWindowTextLengthW", {{"hWnd", window_value(hWnd)}}};
    // A plain int cannot tell an empty title from a failure, so 0 is returned and traced like any
    // other length.
    int length = backend::get_window_text_length(hWnd);
    return call.returns(length, int_value(length));
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    TracedCall call{"GetWindowTextW",
                    {{"hWnd", window_value(hWnd)},
                     {"lpString", pointer_value(lpString)},
                     {"nMaxCount", int_value(nMaxCount)}}};
    // Without room for even the terminator there is nothing to write, so the back end is not asked
    // and the result is 0. Past this point lpString[0] is known to exist, which the code below
    // relies on.
    if (nMaxCount <= 0 || !lpString)
        return call.returns(0, int_value(0));
    int copied = backend::get_window_text(hWnd, lpString, nMaxCount);
    // Ends the buffer when nothing was copied. The trace reads it up to its terminator just below,
    // and would otherwise run through whatever the caller had left there.
    if (copied == 0)
        lpString[0] = 0;
    call.gives("lpString", string_value(lpString));
    return call.returns(copied, int_value(copied));
}

BOOL DestroyWindow(HWND hWnd) {
    TracedCall call{"DestroyWindow", {{"hWnd", window_value(hWnd)}}};
    // There is no separate handle check here; a refusal by the back end, for whatever reason, is
    // reported through failed.
    if (!backend::destroy_window(hWnd))
        return failed(call);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

HWND GetParent(HWND hWnd) {
    TracedCall call{"GetParent", {{"hWnd", window_value(hWnd)}}};
    if (!backend::is_window(hWnd))
        return call.fails<HWND>(nullptr, window_value(nullptr), ERROR_INVALID_WINDOW_HANDLE);
    // Null is a proper answer, for a window without a parent, so a failure has to arrive as an
    // empty optional. Both return null to the caller, but only the empty one goes through failed.
    std::optional<HWND> parent = backend::get_parent(hWnd);
    if (!parent)
        return failed<HWND>(call, nullptr, window_value(nullptr));
    return call.returns(*parent, window_value(*parent));
}

namespace {

using RectGetter = bool (*)(HWND window, RECT& rect);

// The public calls supply their name for the trace and the back end function to run. The window is
// checked before the pointer, so a bad window with a null rectangle gives
// ERROR_INVALID_WINDOW_HANDLE. `get` takes a reference, so lpRect must be known to be non-null
// before it is called. The rectangle is traced as output only after `get` succeeds.
BOOL get_rect(CallName name, RectGetter get, HWND hWnd, LPRECT lpRect) {
    TracedCall call{name, {{"hWnd", window_value(hWnd)}, {"lpRect", pointer_value(lpRect)}}};
    if (!backend::is_window(hWnd))
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    if (!lpRect)
        return fail(call, ERROR_INVALID_PARAMETER);
    if (!get(hWnd, *lpRect))
        return failed(call);
    call.gives("lpRect", rect_value(lpRect));
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

// Long is deduced from dwNewLong: LONG_PTR in the 64-bit build, LONG in the other. The back end
// works in LONG_PTR in both, so the earlier value is cast back to the width the caller's function
// returns.
template <typename Long>
Long set_window_long(CallRecord& call, HWND hWnd, int nIndex, Long dwNewLong) {
    std::optional<LONG_PTR> previous = backend::set_window_procedure(hWnd, nIndex, dwNewLong);
    if (!previous)
        return failed<Long>(call, 0, int_value(0));
    // Traced as a pointer, like dwNewLong in the callers, because the value exchanged is a
    // procedure's address.
    return call.returns(static_cast<Long>(*previous),
                        pointer_value(reinterpret_cast<const void*>(*previous)));
}

// The caller passes the name because the constant is spelt GWLP_WNDPROC in one build and
// GWL_WNDPROC in the other, with the same value, -4. Any other index is shown as a number.
Value index_value(int nIndex, const char* name) {
    return nIndex == GWLP_WNDPROC ? Value::symbol(name, nIndex) : int_value(nIndex);
}

} // namespace

// The window's rectangle on the screen, frame included.
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    return get_rect("GetWindowRect", backend::get_window_rect, hWnd, lpRect);
}

// The client area's size, from its own corner.
BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    return get_rect("GetClientRect", backend::get_client_rect, hWnd, lpRect);
}

#if UINTPTR_MAX > 0xFFFFFFFFu
// Defined only where pointers are wider than 32 bits, since a LONG could not hold a procedure's
// address there.
LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    TracedCall call{"SetWindowLongPtrW",
                    {{"hWnd", window_value(hWnd)},
                     {"nIndex", index_value(nIndex, "GWLP_WNDPROC")},
                     {"dwNewLong", pointer_value(reinterpret_cast<const void*>(dwNewLong))}}};
    return set_window_long(call, hWnd, nIndex, dwNewLong);
}
#else
// Where pointers are 32 bits, a LONG is wide enough for an address. The trace argument passes
// through intptr_t so that the integer has a pointer's width before it is turned into one.
LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
    TracedCall call{"SetWindowLongW",
                    {{"hWnd", window_value(hWnd)},
                     {"nIndex", index_value(nIndex, "GWL_WNDPROC")},
                     {"dwNewLong", pointer_value(reinterpret_cast<const void*>(
                                       static_cast<std::intptr_t>(dwNewLong)))}}};
    return set_window_long(call, hWnd, nIndex, dwNewLong);
}
#endif
