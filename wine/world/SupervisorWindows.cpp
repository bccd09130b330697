#include "SupervisorWindows.h"

namespace world {

namespace {

struct WindowSearch {
    DWORD process_id;
    HWND found = nullptr;
};

BOOL CALLBACK take_if_visible_of_process(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->process_id || !IsWindowVisible(window))
        return TRUE;
    search->found = window;
    return FALSE;
}

struct TextSearch {
    const std::wstring* text;
    HWND found = nullptr;
};

BOOL CALLBACK take_if_text(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<TextSearch*>(context);
    wchar_t text[512];
    int length = GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    if (std::wstring(text, static_cast<std::size_t>(length)) != *search->text)
        return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

HWND visible_window_of(DWORD process_id) {
    WindowSearch search{process_id};
    EnumWindows(take_if_visible_of_process, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND control_by_id(HWND top, unsigned id) {
    return GetDlgItem(top, static_cast<int>(id));
}

HWND control_by_text(HWND top, const std::wstring& text) {
    TextSearch search{&text};
    EnumChildWindows(top, take_if_text, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

POINT centre_of(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
}

} // namespace world
