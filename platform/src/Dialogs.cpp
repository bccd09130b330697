#include "TracedCall.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

namespace {

device::DialogManager& dialogs() {
    return current_device().dialogs();
}

} // namespace

// Templates come from the module's resources, which also tell their length.
HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    TracedCall call("CreateDialogIndirectParamW",
                    {show_value(value_of(hInstance)), show_pointer(lpTemplate),
                     show_window(hWndParent), lpDialogFunc ? "&" : "NULL",
                     show_value(static_cast<std::uint32_t>(dwInitParam))});
    device::Device& device = current_device();
    const device::Module* module = device.system_module();
    const device::ResourceEntry* entry = module ? module->resource_at(lpTemplate) : nullptr;
    if (!entry || module->handle() != value_of(hInstance)) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return call.returns<HWND>(nullptr, with_error("NULL"));
    }
    device::WindowProcedure procedure;
    if (lpDialogFunc) {
        procedure = [lpDialogFunc](const device::Message& message) -> std::int64_t {
            return lpDialogFunc(native_from<HWND>(message.window), message.id,
                                static_cast<WPARAM>(message.wparam),
                                static_cast<LPARAM>(message.lparam));
        };
    }
    std::string error;
    device::WindowHandle dialog =
        dialogs().create(current_process().id(), entry->data, value_of(hWndParent),
                         std::move(procedure), dwInitParam, &error);
    if (!dialog) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return call.returns<HWND>(nullptr, with_error("NULL: " + error));
    }
    return call.returns(native_from<HWND>(dialog), show_value(dialog));
}

BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
    TracedCall call("IsDialogMessageW", {show_window(hDlg), show_pointer(lpMsg)});
    BOOL handled = dialogs().is_dialog_message(
        value_of(hDlg), {value_of(lpMsg->hwnd), lpMsg->message, lpMsg->wParam, lpMsg->lParam});
    return call.returns(handled, show_bool(handled));
}

BOOL EndDialog(HWND hDlg, int nResult) {
    TracedCall call("EndDialog", {show_window(hDlg), show_int(nResult)});
    if (!dialogs().end_dialog(value_of(hDlg), nResult)) {
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    }
    return call.returns<BOOL>(TRUE, "TRUE");
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    TracedCall call("GetDlgItem", {show_window(hDlg), show_int(nIDDlgItem)});
    HWND item =
        native_from<HWND>(dialogs().item(value_of(hDlg), static_cast<std::uint32_t>(nIDDlgItem)));
    return call.returns(item, show_window(item));
}
