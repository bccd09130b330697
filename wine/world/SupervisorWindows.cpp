/*
 * Finds windows and controls of other programs by process, class, id or text, and computes where
 * their middle is. Most lookups run a Windows enumeration with a small search struct on the
 * caller's stack, passed through the LPARAM: the callback returns TRUE to go on, or stores the
 * window and returns FALSE to stop. A search without a match leaves nullptr.
 */
#include "SupervisorWindows.h"

namespace world {

namespace {

struct WindowSearch {
    DWORD process_id;
    HWND found = nullptr;
};

// EnumWindows goes from the front of the z-order to the back, so stopping at the first match
// yields the topmost window.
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
    // Holds 511 characters and the terminator; longer window text is cut and so does not equal a
    // longer search text.
    wchar_t text[512];
    int length = GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    if (std::wstring(text, static_cast<std::size_t>(length)) != *search->text)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The class name Windows itself gives to standard dialog boxes.
constexpr const wchar_t* kDialogClass = L"#32770";

std::wstring class_of(HWND window) {
    wchar_t name[256];
    int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return std::wstring(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

// Window classes compare without regard to case.
bool same_class(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

struct ClassSearch {
    const std::wstring* class_name;
    HWND found = nullptr;
};

BOOL CALLBACK take_if_of_class(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<ClassSearch*>(context);
    std::wstring name = class_of(window);
    // A standard dialog matches under its own class name and also when "Dialog" is asked for.
    if (!same_class(name, *search->class_name) &&
        !(same_class(name, kDialogClass) && same_class(*search->class_name, L"Dialog")))
        return TRUE;
    search->found = window;
    return FALSE;
}

struct ControlSearch {
    DWORD process_id;
    unsigned id;
    HWND found = nullptr;
};

// The input method's windows that Wine makes for the process are top-level too; only its
// dialogs hold the system's controls.
BOOL CALLBACK take_if_dialog_has_control(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<ControlSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->process_id || !same_class(class_of(window), kDialogClass))
        return TRUE;
    // A dialog without the control leaves `found` null and the search goes on to the next one, so
    // a process with several dialogs is handled.
    search->found = GetDlgItem(window, static_cast<int>(search->id));
    return search->found ? FALSE : TRUE;
}

} // namespace

HWND visible_window_of(DWORD process_id) {
    WindowSearch search{process_id};
    EnumWindows(take_if_visible_of_process, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Looks at direct children only, while the search by text below also reaches children of children.
HWND control_by_id(HWND top, unsigned id) {
    return GetDlgItem(top, static_cast<int>(id));
}

HWND control_by_text(HWND top, const std::wstring& text) {
    // Keeps a pointer to the caller's string, which is enough because the enumeration finishes
    // before this function returns.
    TextSearch search{&text};
    EnumChildWindows(top, take_if_text, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND top_level_by_class(const std::wstring& class_name) {
    ClassSearch search{&class_name};
    EnumWindows(take_if_of_class, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND dialog_control_of(DWORD process_id, unsigned id) {
    ControlSearch search{process_id, id};
    EnumWindows(take_if_dialog_has_control, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Half the size is added to the near edge: 100 to 180 gives 140. If the window is gone the rect
// stays zero and the result is 0, 0.
POINT centre_of(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
}

} // namespace world
