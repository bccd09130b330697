// What each back end does for the dialog calls. Each returns what the call returns and, where
// it fails, sets the last error.
#pragma once

#include <windef.h>
#include <winuser.h>

#include <string>

namespace platform::backend {

// `reason` tells, where the back end knows it, why the template made no dialog.
HWND create_dialog(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND parent,
                   DLGPROC procedure, LPARAM init_param, std::string* reason);
BOOL is_dialog_message(HWND dialog, const MSG& message);
bool end_dialog(HWND dialog, int result);
HWND get_dlg_item(HWND dialog, int id);

} // namespace platform::backend
