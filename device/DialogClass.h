#pragma once

#include "Window.h"

namespace device {

// The predefined dialog class as the window system sees it. Its windows are the dialog
// manager's, which keeps their state: it gives each new dialog its procedure, hears where
// the focus moves (a dialog keeps the focus it had across activations), and lets a
// dialog's state go when the window is destroyed.
class DialogClass {
public:
    virtual WindowProcedure dialog_created(WindowHandle dialog) = 0;
    // `focus` is 0 when no window has the focus.
    virtual void focus_moved(WindowHandle focus) = 0;
    // Any window, once it has had its last message.
    virtual void window_destroyed(WindowHandle window) = 0;

protected:
    ~DialogClass() = default;
};

} // namespace device
