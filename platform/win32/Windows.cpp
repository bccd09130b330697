// Windows of the real API.
#include "backend/Windows.h"
#include "Win32Context.h"

#include "native/Windowing.h"

#include <winbase.h>

namespace platform::backend {

namespace {

// Reads a rectangle through one of the neutral calls, which give left, top, right and bottom in
// that order: {10, 20, 110, 70} becomes a RECT 100 wide and 50 high. On failure rect keeps its old
// contents, so the result must be tested before rect is used.
bool get_edges(bool (*get)(void* window, std::int32_t edges[4]), HWND window, RECT& rect) {
    std::int32_t edges[4] = {};
    if (!get(window, edges))
        return false;
    rect = {edges[0], edges[1], edges[2], edges[3]};
    return true;
}

} // namespace

bool is_window(HWND) {
    return true;
}

HWND find_window(LPCWSTR class_name, LPCWSTR window_name) {
    return static_cast<HWND>(win32native::find_window(class_name, window_name));
}

BOOL show_window(HWND window, int command) {
    return win32native::show_window(window, command);
}

bool set_window_pos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    return win32native::set_window_pos(window, insert_after, x, y, cx, cy, flags);
}

BOOL set_foreground_window(HWND window) {
    return win32native::set_foreground_window(window);
}

BOOL enable_window(HWND window, BOOL enable) {
    return win32native::enable_window(window, enable != FALSE);
}

BOOL is_window_enabled(HWND window) {
    return win32native::is_window_enabled(window);
}

// Failure is the empty optional; a value, when there is one, is TRUE.
std::optional<BOOL> set_window_text(HWND window, LPCWSTR text) {
    if (!win32native::set_window_text(window, text))
        return std::nullopt;
    return TRUE;
}

int get_window_text_length(HWND window) {
    return win32native::get_window_text_length(window);
}

int get_window_text(HWND window, LPWSTR text, int size) {
    return win32native::get_window_text(window, text, size);
}

bool destroy_window(HWND window) {
    return win32native::destroy_window(window);
}

std::optional<HWND> get_parent(HWND window) {
    // Null is also the right answer for a window without a parent. With the last error cleared
    // first, null and no error is that answer, while null and an error is a failure and gives
    // nullopt.
    set_last_error(ERROR_SUCCESS);
    auto* parent = static_cast<HWND>(win32native::get_parent(window));
    if (!parent && last_error() != ERROR_SUCCESS)
        return std::nullopt;
    return parent;
}

bool get_window_rect(HWND window, RECT& rect) {
    return get_edges(win32native::get_window_rect, window, rect);
}

bool get_client_rect(HWND window, RECT& rect) {
    return get_edges(win32native::get_client_rect, window, rect);
}

std::optional<LONG_PTR> set_window_procedure(HWND window, int index, LONG_PTR procedure) {
    // Zero can be a genuine previous value, and a successful call need not clear the last error.
    // Without this reset, an error left by an earlier call would turn such a success into nullopt.
    set_last_error(ERROR_SUCCESS);
    LONG_PTR previous = win32native::set_window_long_ptr(window, index, procedure);
    if (!previous && last_error() != ERROR_SUCCESS)
        return std::nullopt;
    return previous;
}

} // namespace platform::backend
