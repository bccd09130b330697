/*
 * Answers the dialog calls by passing them to the back end and recording arguments and result in a
 * TracedCall. Creation and ending report a back end failure with the last error it left. The
 * message test and the item lookup return what the back end says, without marking a failure.
 */
#include "backend/Dialogs.h"
#include "Face.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    TracedCall call{"CreateDialogIndirectParamW",
                    {{"hInstance", object_value(hInstance, trace::HandleKind::Module)},
                     {"lpTemplate", pointer_value(lpTemplate)},
                     {"hWndParent", window_value(hWndParent)},
                     {"lpDialogFunc", Value::pointer(lpDialogFunc != nullptr)},
                     {"dwInitParam", hex_value(static_cast<DWORD>(dwInitParam))}}};
    // The back end may fill in why no dialog was created. The text goes into the trace only, and
    // only when there is one; the caller just sees a null window and the last error.
    std::string reason;
    HWND dialog = backend::create_dialog(hInstance, lpTemplate, hWndParent, lpDialogFunc,
                                         dwInitParam, &reason);
    if (!dialog) {
        if (!reason.empty())
            call.gives("reason", Value::string(std::move(reason)));
        return failed<HWND>(call, nullptr, window_value(nullptr));
    }
    return call.returns(dialog, window_value(dialog));
}

BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
    TracedCall call{"IsDialogMessageW",
                    {{"hDlg", window_value(hDlg)}, {"lpMsg", pointer_value(lpMsg)}}};
    // The message is passed on by reference, so a null pointer has to be turned away first.
    if (!lpMsg)
        return fail(call, ERROR_INVALID_PARAMETER);
    BOOL handled = backend::is_dialog_message(hDlg, *lpMsg);
    return call.returns(handled, bool_value(handled));
}

BOOL EndDialog(HWND hDlg, int nResult) {
    TracedCall call{"EndDialog", {{"hDlg", window_value(hDlg)}, {"nResult", int_value(nResult)}}};
    if (!backend::end_dialog(hDlg, nResult))
        return failed(call);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    TracedCall call{"GetDlgItem",
                    {{"hDlg", window_value(hDlg)}, {"nIDDlgItem", int_value(nIDDlgItem)}}};
    // A null result is recorded as an ordinary return, so an unknown item does not show up as a
    // failed call.
    HWND item = backend::get_dlg_item(hDlg, nIDDlgItem);
    return call.returns(item, window_value(item));
}
