/*
 * Provides the painting calls by lending out device contexts for windows. BeginPaint and EndPaint
 * bracket a repaint and go through the window system, whereas GetDC and ReleaseDC create and
 * delete a context directly in the graphics services. Each context must go back through the
 * partner of the call that gave it. InvalidateRect asks the window system for a new repaint.
 */
#include "TracedCall.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT lpPaint) {
    TracedCall call("BeginPaint", {show_window(hwnd), show_pointer(lpPaint)});
    device::WindowSystem& windows = current_device().windows();
    const device::Window* window = windows.windows().find(value_of(hwnd));
    if (!window || !lpPaint) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return call.returns<HDC>(nullptr, with_error("NULL"));
    }
    *lpPaint = PAINTSTRUCT{};
    // Read before begin_paint runs, so that the caller sees the erase state with which the repaint
    // was requested.
    lpPaint->fErase = window->needs_erase;
    // The paint area is the whole window in its own coordinates: a window of 240 by 320 gives 0,
    // 0, 240, 320 wherever it stands on the screen.
    lpPaint->rcPaint = RECT{0, 0, window->rect.width, window->rect.height};
    auto dc = native_from<HDC>(windows.begin_paint(value_of(hwnd)));
    lpPaint->hdc = dc;
    return call.returns(dc, show_value(value_of(dc)));
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    TracedCall call("EndPaint", {show_window(hWnd), show_pointer(lpPaint)});
    // The context to end is taken from the structure that BeginPaint filled, so hdc must still be
    // unchanged. Without a structure nothing is ended.
    if (lpPaint)
        current_device().windows().end_paint(value_of(hWnd), value_of(lpPaint->hdc));
    return call.returns<BOOL>(TRUE, "TRUE");
}

HDC GetDC(HWND hWnd) {
    TracedCall call("GetDC", {show_window(hWnd)});
    std::uint32_t dc = current_device().gdi().create_window_dc(value_of(hWnd));
    if (!dc) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return call.returns<HDC>(nullptr, with_error("NULL"));
    }
    return call.returns(native_from<HDC>(dc), show_value(dc));
}

int ReleaseDC(HWND hWnd, HDC hDC) {
    TracedCall call("ReleaseDC", {show_window(hWnd), show_value(value_of(hDC))});
    // The context is deleted, not kept for reuse, so the handle must not be used afterwards.
    int released = current_device().gdi().delete_dc(value_of(hDC)) ? 1 : 0;
    return call.returns(released, show_int(released));
}

// The whole window is painted again, whatever part is named.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    TracedCall call("InvalidateRect",
                    {show_window(hWnd), lpRect ? "&" : "NULL", show_bool(bErase)});
    device::WindowSystem& windows = current_device().windows();
    if (!windows.windows().find(value_of(hWnd))) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return call.returns<BOOL>(FALSE, with_error("FALSE"));
    }
    windows.invalidate(value_of(hWnd));
    return call.returns<BOOL>(TRUE, "TRUE");
}
