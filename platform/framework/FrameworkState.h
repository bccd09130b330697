// What the framework keeps for the running program: its application object, its
// resource module, the message being handled and the window object being created.
#pragma once

#include <afxwin.h>

namespace platform {

struct FrameworkState {
    CWinApp* app = nullptr;
    HINSTANCE resources = nullptr;
    MSG current_message{};             // the last message the message pump retrieved
    const MSG* sent_message = nullptr; // the message the window procedure is handling
    CWnd* window_in_creation = nullptr;
};

namespace detail {
// Made as the program is loaded: the application object's constructor already keeps itself here.
extern FrameworkState g_framework_state;
} // namespace detail

inline FrameworkState& framework_state() {
    return detail::g_framework_state;
}
// Forgets what an earlier run of a program left behind.
void reset_framework_state();

// Temporary window objects made by CWnd::FromHandle; they live until the program ends.
CWnd* temporary_window(HWND hWnd);
void delete_temporary_windows();
// Forgets the windows an earlier run of a program subclassed.
void forget_subclassed_windows();
// The window object of a handle, as FromHandle gives it, without a trace entry.
CWnd* window_object(HWND hWnd);
// The first entry for a window message in a message map or the maps of its base classes;
// nothing when none handles it.
const AFX_MSGMAP_ENTRY* find_message_entry(const AFX_MSGMAP* map, UINT message);
// The dialog procedure's first message for a window attaches the window being created to
// its object: from then on the window's messages go through the framework.
void attach_window_in_creation(HWND hWnd);

} // namespace platform
