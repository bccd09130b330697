/*
 * Carries the Windows dialog calls over to the device's dialog manager. Each call records its
 * arguments in a TracedCall, turns native handles into device handles, asks the manager, and
 * returns the result through that same trace object. The handle that CreateDialogIndirectParamW
 * returns is what the other calls expect as hDlg.
 */
#include "DeviceValues.h"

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
                    {{"hInstance", object_value(hInstance, trace::HandleKind::Module)},
                     {"lpTemplate", pointer_value(lpTemplate)},
                     {"hWndParent", window_value(hWndParent)},
                     {"lpDialogFunc", Value::pointer(lpDialogFunc != nullptr)},
                     {"dwInitParam", hex_value(static_cast<DWORD>(dwInitParam))}});
    device::Device& device = current_device();
    const device::Module* module = device.system_module();
    // The template is found by its address among the module's resources, so a pointer that belongs
    // to none of them ends in ERROR_INVALID_PARAMETER, as does an hInstance other than the system
    // module's.
    const device::ResourceEntry* entry = module ? module->resource_at(lpTemplate) : nullptr;
    if (!entry || module->handle() != value_of(hInstance))
        return call.fails<HWND>(nullptr, window_value(nullptr), ERROR_INVALID_PARAMETER);
    device::WindowProcedure procedure;
    if (lpDialogFunc) {
        // The function pointer is captured by value because the dialog goes on receiving messages
        // after this call returns. Without lpDialogFunc the procedure stays empty and is passed on
        // that way.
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
    // The manager's own explanation goes into the trace as "reason"; the caller sees only the null
    // handle and the error code.
    if (!dialog) {
        call.gives("reason", Value::string(std::move(error)));
        return call.fails<HWND>(nullptr, window_value(nullptr), ERROR_INVALID_PARAMETER);
    }
    auto created = native_from<HWND>(dialog);
    return call.returns(created, window_value(created));
}

BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
    TracedCall call("IsDialogMessageW",
                    {{"hDlg", window_value(hDlg)}, {"lpMsg", pointer_value(lpMsg)}});
    BOOL handled = dialogs().is_dialog_message(
        value_of(hDlg), {value_of(lpMsg->hwnd), lpMsg->message, lpMsg->wParam, lpMsg->lParam});
    return call.returns(handled, bool_value(handled));
}

BOOL EndDialog(HWND hDlg, int nResult) {
    TracedCall call("EndDialog", {{"hDlg", window_value(hDlg)}, {"nResult", int_value(nResult)}});
    if (!dialogs().end_dialog(value_of(hDlg), nResult)) {
        return fail(call, ERROR_INVALID_WINDOW_HANDLE);
    }
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    TracedCall call("GetDlgItem",
                    {{"hDlg", window_value(hDlg)}, {"nIDDlgItem", int_value(nIDDlgItem)}});
    // A null item is passed on through returns, not fails, so this call names no error code of its
    // own.
    HWND item =
        native_from<HWND>(dialogs().item(value_of(hDlg), static_cast<std::uint32_t>(nIDDlgItem)));
    return call.returns(item, window_value(item));
}
