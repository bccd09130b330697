#include "WindowWatch.h"

#include <windows.h>

#include <cwchar>
#include <map>
#include <set>

namespace win32native {

namespace {

MessageObserver g_observer = nullptr;

std::map<HWND, WNDPROC>& watched() {
    static std::map<HWND, WNDPROC> procedures;
    return procedures;
}

struct Delivery {
    WNDPROC procedure;
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

std::intptr_t deliver(void* context) {
    const auto& delivery = *static_cast<const Delivery*>(context);
    return CallWindowProcW(delivery.procedure, delivery.window, delivery.message, delivery.wparam,
                           delivery.lparam);
}

LRESULT CALLBACK watching_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto found = watched().find(window);
    if (found == watched().end())
        return DefWindowProcW(window, message, wparam, lparam);
    Delivery delivery{found->second, window, message, wparam, lparam};
    if (message == WM_NCDESTROY)
        watched().erase(found);
    return g_observer(window, message, wparam, lparam, deliver, &delivery);
}

std::set<HWND>& not_the_programs() {
    static std::set<HWND> windows;
    return windows;
}

// The input method's window, which the system makes for every thread that has windows,
// and what it makes inside it, are not the program's.
bool is_the_programs(HWND window, const CREATESTRUCTW& creation) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wcscmp(name, L"IME") == 0 ||
        (creation.hwndParent && not_the_programs().count(creation.hwndParent))) {
        not_the_programs().insert(window);
        return false;
    }
    return true;
}

// Called before the window gets its first message, WM_NCCREATE or WM_GETMINMAXINFO.
LRESULT CALLBACK creation_hook(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_DESTROYWND)
        not_the_programs().erase(reinterpret_cast<HWND>(wparam));
    if (code == HCBT_CREATEWND &&
        is_the_programs(reinterpret_cast<HWND>(wparam),
                        *reinterpret_cast<CBT_CREATEWNDW*>(lparam)->lpcs)) {
        auto window = reinterpret_cast<HWND>(wparam);
        auto procedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watching_procedure)));
        if (procedure)
            watched()[window] = procedure;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

} // namespace

bool watch_windows(MessageObserver observer) {
    g_observer = observer;
    return SetWindowsHookExW(WH_CBT, creation_hook, nullptr, GetCurrentThreadId()) != nullptr;
}

bool replace_watched_procedure(void* window, std::intptr_t procedure, std::intptr_t* previous) {
    auto found = watched().find(static_cast<HWND>(window));
    if (found == watched().end())
        return false;
    *previous = reinterpret_cast<std::intptr_t>(found->second);
    found->second = reinterpret_cast<WNDPROC>(procedure);
    return true;
}

} // namespace win32native
