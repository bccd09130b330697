#include "WindowWatch.h"

#include <windows.h>

#include <cwchar>
#include <map>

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

// The program makes its windows as dialogs from templates: a dialog, and the controls
// inside it. The system makes windows of its own for the thread (the input method's), which
// are not the program's and are not watched.
bool is_the_programs(HWND window, const CREATESTRUCTW& creation) {
    if (creation.style & WS_CHILD)
        return creation.hwndParent && watched().count(creation.hwndParent);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wcscmp(name, L"#32770") == 0;
}

// Called before the window gets its first message, WM_NCCREATE or WM_GETMINMAXINFO.
LRESULT CALLBACK creation_hook(int code, WPARAM wparam, LPARAM lparam) {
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
    // One hook is enough however often the program starts; a second would watch each
    // window twice.
    static HHOOK hook = nullptr;
    if (!hook)
        hook = SetWindowsHookExW(WH_CBT, creation_hook, nullptr, GetCurrentThreadId());
    return hook != nullptr;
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
