/*
 * Carries window, message, timer and dialog calls to the real API, with handles as void* and
 * messages as a neutral Message that is converted on the way in and out. Two kinds of call do more
 * than forward. Dialogs are created with a procedure of this code, which finds the program's own
 * in a map by window and binds it through a variable set just before creation. Replacing a window
 * procedure first asks the window watch, so that a watched window stays watched.
 */
#include "Windowing.h"

#include "WindowWatch.h"

#include "WideText.h"

#include <windows.h>

#include <cstddef>
#include <map>

namespace win32native {

namespace {

HWND window_of(void* window) {
    return static_cast<HWND>(window);
}

MSG to_native(const Message& message) {
    MSG out{};
    out.hwnd = window_of(message.window);
    out.message = message.id;
    out.wParam = message.wparam;
    out.lParam = message.lparam;
    out.time = message.time;
    out.pt.x = message.x;
    out.pt.y = message.y;
    return out;
}

// The program reads the owner-draw request through the message's pointer, in its own
// layout: the two must agree.
static_assert(sizeof(DRAWITEMSTRUCT) == 64);
// These offsets hold for 64-bit pointers: the 4 bytes of itemState end at 20, and padding brings
// hwndItem to 24.
static_assert(offsetof(DRAWITEMSTRUCT, itemState) == 16);
static_assert(offsetof(DRAWITEMSTRUCT, hwndItem) == 24);
static_assert(offsetof(DRAWITEMSTRUCT, hDC) == 32);
static_assert(offsetof(DRAWITEMSTRUCT, rcItem) == 40);
static_assert(offsetof(DRAWITEMSTRUCT, itemData) == 56);

// The program's dialog procedures answer with a 32-bit BOOL, the real API reads a
// pointer-sized result: each dialog gets a procedure of the real form that calls the
// program's. The one being created is bound at its first message, which comes before
// CreateDialogIndirectParamW returns.
std::map<HWND, DialogProcedure>& dialog_procedures() {
    static std::map<HWND, DialogProcedure> map;
    return map;
}
// Set only while a dialog is being created and its procedure has had no message yet; null
// otherwise.
DialogProcedure g_procedure_in_creation = nullptr;

INT_PTR CALLBACK dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto& procedures = dialog_procedures();
    auto found = procedures.find(dialog);
    // An unknown dialog is the one being created. The pending procedure is cleared as soon as it
    // is bound, before it is called, so it can create another dialog while handling its first
    // message.
    if (found == procedures.end()) {
        if (!g_procedure_in_creation)
            return FALSE;
        found = procedures.emplace(dialog, g_procedure_in_creation).first;
        g_procedure_in_creation = nullptr;
    }
    // Copied out first because the entry may be erased before the call.
    DialogProcedure procedure = found->second;
    // The last message a window gets. The handle may later name another window, which must not
    // inherit this procedure.
    if (message == WM_NCDESTROY)
        procedures.erase(found);
    return procedure(dialog, message, wparam, lparam);
}

} // namespace

void* find_window(const char16_t* class_name, const char16_t* window_name) {
    return FindWindowW(wide(class_name), wide(window_name));
}

// Tells whether the window was visible before, not whether the call succeeded.
bool show_window(void* window, int command) {
    return ShowWindow(window_of(window), command);
}

bool set_window_pos(void* window, void* insert_after, int x, int y, int cx, int cy,
                    std::uint32_t flags) {
    // insert_after may be a special value such as HWND_TOPMOST in the place of a window; the cast
    // passes it through unchanged.
    return SetWindowPos(window_of(window), window_of(insert_after), x, y, cx, cy, flags);
}

bool set_foreground_window(void* window) {
    return SetForegroundWindow(window_of(window));
}

// True when the window was disabled before the call, whichever way it is switched now.
bool enable_window(void* window, bool enable) {
    return EnableWindow(window_of(window), enable);
}

bool is_window_enabled(void* window) {
    return IsWindowEnabled(window_of(window));
}

bool set_window_text(void* window, const char16_t* text) {
    return SetWindowTextW(window_of(window), wide(text));
}

int get_window_text_length(void* window) {
    return GetWindowTextLengthW(window_of(window));
}

// The size counts the terminator: a buffer of 10 takes at most 9 characters, and longer text is
// cut.
int get_window_text(void* window, char16_t* text, int size) {
    return GetWindowTextW(window_of(window), reinterpret_cast<LPWSTR>(text), size);
}

bool destroy_window(void* window) {
    return DestroyWindow(window_of(window));
}

void* get_parent(void* window) {
    return GetParent(window_of(window));
}

namespace {

// Returns true so that it can follow the system call after &&; when that call fails, edges is not
// written.
bool give_edges(const RECT& rect, std::int32_t edges[4]) {
    edges[0] = rect.left;
    edges[1] = rect.top;
    edges[2] = rect.right;
    edges[3] = rect.bottom;
    return true;
}

} // namespace

bool get_window_rect(void* window, std::int32_t edges[4]) {
    RECT rect{};
    return GetWindowRect(window_of(window), &rect) && give_edges(rect, edges);
}

bool get_client_rect(void* window, std::int32_t edges[4]) {
    RECT rect{};
    return GetClientRect(window_of(window), &rect) && give_edges(rect, edges);
}

std::intptr_t set_window_long_ptr(void* window, int index, std::intptr_t value) {
    std::intptr_t previous = 0;
    // For a watched window the system's slot holds the watching procedure. Writing there would cut
    // the observer off, so the procedure kept behind it is swapped, and the one returned is the
    // program's previous procedure. Other indexes and unwatched windows go to the system.
    if (index == GWLP_WNDPROC && replace_watched_procedure(window, value, &previous))
        return previous;
    return SetWindowLongPtrW(window_of(window), index, value);
}

std::intptr_t send_message(void* window, std::uint32_t message, std::uintptr_t wparam,
                           std::intptr_t lparam) {
    return SendMessageW(window_of(window), message, wparam, lparam);
}

void post_quit_message(int exit_code) {
    PostQuitMessage(exit_code);
}

int get_message(Message* message, void* window, std::uint32_t filter_min,
                std::uint32_t filter_max) {
    MSG got{};
    int result = GetMessageW(&got, window_of(window), filter_min, filter_max);
    // On -1 nothing was retrieved and message keeps its contents. Zero means WM_QUIT, which is
    // still copied out with its exit code in wparam, so a loop must test for both and not just for
    // nonzero.
    if (result == -1)
        return -1;
    message->window = got.hwnd;
    message->id = got.message;
    message->wparam = got.wParam;
    message->lparam = got.lParam;
    message->time = got.time;
    message->x = got.pt.x;
    message->y = got.pt.y;
    return result;
}

bool translate_message(const Message& message) {
    MSG native = to_native(message);
    return TranslateMessage(&native);
}

std::intptr_t dispatch_message(const Message& message) {
    MSG native = to_native(message);
    return DispatchMessageW(&native);
}

std::intptr_t default_window_procedure(void* window, std::uint32_t message, std::uintptr_t wparam,
                                       std::intptr_t lparam) {
    return DefWindowProcW(window_of(window), message, wparam, lparam);
}

std::intptr_t call_window_procedure(WindowProcedure procedure, void* window, std::uint32_t message,
                                    std::uintptr_t wparam, std::intptr_t lparam) {
    // The procedure may be a value that SetWindowLongPtrW returned, which can be a handle and not
    // a real address; only CallWindowProcW can call both.
    return CallWindowProcW(reinterpret_cast<WNDPROC>(procedure), window_of(window), message, wparam,
                           lparam);
}

std::uintptr_t set_timer(void* window, std::uintptr_t id, std::uint32_t elapse,
                         TimerProcedure procedure) {
    // Without a window the system ignores an id that names no existing timer and picks its own, so
    // the returned id is the one to give kill_timer.
    return SetTimer(window_of(window), id, elapse, reinterpret_cast<TIMERPROC>(procedure));
}

bool kill_timer(void* window, std::uintptr_t id) {
    return KillTimer(window_of(window), id);
}

void keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags, std::uint32_t extra) {
    ::keybd_event(vk, scan, flags, extra);
}

void* create_dialog_indirect_param(void* instance, const void* dialog_template, void* parent,
                                   DialogProcedure procedure, std::intptr_t init_param) {
    // Must be set before the call below, during which the dialog already receives messages.
    g_procedure_in_creation = procedure;
    HWND dialog = CreateDialogIndirectParamW(
        static_cast<HINSTANCE>(instance), static_cast<LPCDLGTEMPLATEW>(dialog_template),
        window_of(parent), procedure ? dialog_procedure : nullptr, init_param);
    // Creation can fail before any message arrives; a procedure left here would be bound to the
    // next unknown dialog.
    g_procedure_in_creation = nullptr;
    return dialog;
}

// True means the message has been handled as dialog input and must not be translated or dispatched
// again.
bool is_dialog_message(void* dialog, const Message& message) {
    MSG native = to_native(message);
    return IsDialogMessageW(window_of(dialog), &native);
}

bool end_dialog(void* dialog, std::intptr_t result) {
    return EndDialog(window_of(dialog), result);
}

void* get_dlg_item(void* dialog, int id) {
    return GetDlgItem(window_of(dialog), id);
}

void* load_icon(void* instance, const char16_t* name) {
    return LoadIconW(static_cast<HINSTANCE>(instance), wide(name));
}

} // namespace win32native
