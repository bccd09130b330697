// The device's windows.
#include "backend/Windows.h"
#include "DeviceValues.h"
#include "WindowProcedures.h"

#include <winbase.h>

namespace platform::backend {

namespace {

device::WindowSystem& window_system() {
    return current_device().windows();
}

device::Window* find(HWND window) {
    return window_system().windows().find(value_of(window));
}

} // namespace

bool is_window(HWND window) {
    return find(window) != nullptr;
}

HWND find_window(LPCWSTR class_name, LPCWSTR window_name) {
    device::Window* found = nullptr;
    if (class_name) {
        found = window_system().windows().find_by_class(class_name);
        // The title is compared only if one was given; a null window_name accepts the window
        // whatever its text is.
        if (found && window_name && found->text != window_name)
            found = nullptr;
    }
    return found ? native_from<HWND>(found->handle) : nullptr;
}

BOOL show_window(HWND window, int command) {
    // Visibility is read before the change because the earlier state is the return value. The
    // window is used without a null test, so it must exist.
    bool was_visible = find(window)->is_visible();
    // Every command other than SW_HIDE counts as showing the window.
    window_system().show(value_of(window), command != SW_HIDE);
    return was_visible;
}

// Only hiding is carried out; the window keeps its place and size.
bool set_window_pos(HWND window, HWND, int, int, int, int, UINT flags) {
    if (flags & SWP_HIDEWINDOW)
        window_system().show(value_of(window), false);
    return true;
}

BOOL set_foreground_window(HWND window) {
    return window_system().set_foreground(value_of(window));
}

BOOL enable_window(HWND window, BOOL enable) {
    return window_system().enable(value_of(window), enable != FALSE);
}

BOOL is_window_enabled(HWND window) {
    device::Window* found = find(window);
    // An unknown window is reported as disabled, with no error set.
    return found && found->is_enabled();
}

std::optional<BOOL> set_window_text(HWND window, LPCWSTR text) {
    // The text's address travels as an integer in the message parameter, so the string must stay
    // valid until send returns. A null pointer is passed on as 0.
    auto result = window_system().send(value_of(window), WM_SETTEXT, 0,
                                       reinterpret_cast<std::intptr_t>(text));
    return result != 0;
}

int get_window_text_length(HWND window) {
    return static_cast<int>(window_system().send(value_of(window), WM_GETTEXTLENGTH));
}

int get_window_text(HWND window, LPWSTR text, int size) {
    // The size goes in wparam and the buffer's address in lparam, as WM_GETTEXT lays down. The
    // size counts characters, including the terminator.
    return static_cast<int>(window_system().send(value_of(window), WM_GETTEXT,
                                                 static_cast<std::uint64_t>(size),
                                                 reinterpret_cast<std::intptr_t>(text)));
}

bool destroy_window(HWND window) {
    if (!window_system().destroy_window(value_of(window))) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

std::optional<HWND> get_parent(HWND window) {
    // The window must exist. A parent of 0 becomes a null HWND inside a filled optional, so having
    // no parent is not reported as a failure.
    return native_from<HWND>(find(window)->parent);
}

namespace {

RECT to_rect(const device::Rect& rect) {
    // The device keeps a position and a size, while RECT wants edges, so right and bottom are
    // worked out: x 10 with width 30 gives a right edge of 40.
    return {rect.x, rect.y, rect.right(), rect.bottom()};
}

} // namespace

bool get_window_rect(HWND window, RECT& rect) {
    // The rectangle is in screen coordinates, unlike the client rectangle below. The window is
    // dereferenced unchecked and must exist.
    rect = to_rect(window_system().windows().screen_rect(*find(window)));
    return true;
}

bool get_client_rect(HWND window, RECT& rect) {
    const device::Window& found = *find(window);
    // A client rectangle has its origin at its own corner, so a client area of 200 by 100 gives 0,
    // 0, 200, 100 wherever the window stands.
    rect = to_rect({0, 0, found.client_rect().width, found.client_rect().height});
    return true;
}

// Only the window procedure is kept among a window's data here.
std::optional<LONG_PTR> set_window_procedure(HWND window, int index, LONG_PTR procedure) {
    if (index != GWLP_WNDPROC || !find(window) || !procedure) {
        // Inside this branch, a correct index and a non-null procedure leave the missing window as
        // the only possible cause, so that combination selects the window error.
        bool window_missing = index == GWLP_WNDPROC && procedure;
        set_last_error(window_missing ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    WNDPROC previous = program_procedure(window_system().subclass(
        value_of(window), device_procedure(reinterpret_cast<WNDPROC>(procedure))));
    return reinterpret_cast<LONG_PTR>(previous);
}

} // namespace platform::backend
