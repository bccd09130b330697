/*
 * Shows a plain popup window that stands for a program's real one and logs when it is created,
 * enabled or disabled. Creation registers the planned class, then makes the window; from then on
 * the window procedure runs as the thread dispatches messages, and reaches the log through a
 * file-wide pointer.
 */
#include "StandInWindow.h"

#include "WideText.h"

namespace world {

namespace {

// A window procedure has no parameter for the log. The pointer is set before the window is
// created, as messages arrive during creation, and the log must outlive the window.
ActLog* g_log = nullptr;

LRESULT CALLBACK main_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ENABLE:
        g_log->act(wparam ? "window enabled" : "window disabled");
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint also marks the area as painted; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        wchar_t text[256];
        int length = GetWindowTextW(window, text, static_cast<int>(std::size(text)));
        // A window without a title shows its class name, so it can still be told apart on the
        // screen.
        if (length == 0)
            length = GetClassNameW(window, text, static_cast<int>(std::size(text)));
        DrawTextW(dc, text, length, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

HWND create_main_window(const PlanWindow& planned, ActLog& log) {
    g_log = &log;
    std::wstring class_name = widen(planned.class_name);
    std::wstring title = widen(planned.title);
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = main_window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = class_name.c_str();
    // Registering one class name twice in a process fails, so a second call with the same class
    // ends here with nullptr.
    if (!RegisterClassW(&window_class)) {
        log.warning("cannot register the window class " + planned.class_name + " (error " +
                    std::to_string(GetLastError()) + ")");
        return nullptr;
    }
    // Edges, not sizes: the rect 10, 20, 250, 340 becomes a window of 240 by 320 at 10, 20.
    RECT place{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (planned.rect)
        place = {planned.rect->left, planned.rect->top, planned.rect->right, planned.rect->bottom};
    HWND window =
        CreateWindowExW(0, class_name.c_str(), title.c_str(), WS_POPUP | WS_VISIBLE, place.left,
                        place.top, place.right - place.left, place.bottom - place.top, nullptr,
                        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        log.warning("cannot create the window " + planned.class_name + " (error " +
                    std::to_string(GetLastError()) + ")");
        return nullptr;
    }
    log.act("window " + planned.class_name + " created");
    return window;
}

} // namespace world
