// What each back end does for the calls on windows and messages. Each returns what the call
// returns and, where it fails, sets the last error; a call that can return zero without
// failing gives nothing when it fails.
#pragma once

#include <windef.h>
#include <winuser.h>

#include <optional>

namespace platform::backend {

// Whether the handle names a window, checked before the rest of a call's arguments. The
// real API checks its windows itself, as the call is made, and answers true.
bool is_window(HWND window);

HWND find_window(LPCWSTR class_name, LPCWSTR window_name);
BOOL show_window(HWND window, int command); // whether it was visible
bool set_window_pos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL set_foreground_window(HWND window);
BOOL enable_window(HWND window, BOOL enable); // whether it was disabled
BOOL is_window_enabled(HWND window);
std::optional<BOOL> set_window_text(HWND window, LPCWSTR text);
int get_window_text_length(HWND window);
int get_window_text(HWND window, LPWSTR text, int size);
bool destroy_window(HWND window);
std::optional<HWND> get_parent(HWND window);
bool get_window_rect(HWND window, RECT& rect);
bool get_client_rect(HWND window, RECT& rect);
// The window's procedure before.
std::optional<LONG_PTR> set_window_procedure(HWND window, int index, LONG_PTR procedure);

LRESULT send_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void post_quit_message(int exit_code);
// 1 for a message, 0 for the quit message, -1 on failure.
int get_message(MSG& message, HWND window, UINT filter_min, UINT filter_max);
BOOL translate_message(const MSG& message);
LRESULT dispatch_message(const MSG& message);
LRESULT default_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT call_window_procedure(WNDPROC procedure, HWND window, UINT message, WPARAM wparam,
                              LPARAM lparam);
// The back end's own checks of a timer's arguments, made before a scenario's fault.
bool accepts_timer(HWND window, TIMERPROC procedure);
std::optional<UINT_PTR> set_timer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL kill_timer(HWND window, UINT_PTR id);
void keybd_event(BYTE vk, BYTE scan, DWORD flags, DWORD extra_info);

} // namespace platform::backend
