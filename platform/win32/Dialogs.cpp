// Dialogs of the real API.
#include "backend/Dialogs.h"
#include "Win32Context.h"
#include "WindowMessages.h"

#include "native/Windowing.h"

namespace platform::backend {

HWND create_dialog(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND parent,
                   DLGPROC procedure, LPARAM init_param, std::string*) {
    // The same signature in neutral types: a window is a pointer, the rest are integers.
    auto native_procedure = reinterpret_cast<win32native::DialogProcedure>(procedure);
    return static_cast<HWND>(win32native::create_dialog_indirect_param(
        instance, dialog_template, parent, native_procedure, init_param));
}

BOOL is_dialog_message(HWND dialog, const MSG& message) {
    return win32native::is_dialog_message(dialog, to_native(message));
}

bool end_dialog(HWND dialog, int result) {
    return win32native::end_dialog(dialog, result);
}

HWND get_dlg_item(HWND dialog, int id) {
    return static_cast<HWND>(win32native::get_dlg_item(dialog, id));
}

} // namespace platform::backend
