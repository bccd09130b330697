// The device's dialogs.
#include "backend/Dialogs.h"
#include "DeviceValues.h"

#include <winbase.h>

namespace platform::backend {

namespace {

// Fetched anew for each use, so the dialogs are those of the device current at that moment.
device::DialogManager& dialogs() {
    return current_device().dialogs();
}

} // namespace

// Templates come from the module's resources, which also tell their length.
HWND create_dialog(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND parent,
                   DLGPROC dialog_procedure, LPARAM init_param, std::string* reason) {
    device::Device& device = current_device();
    const device::Module* module = device.system_module();
    // The template arrives as a bare pointer, so it must be found among the system module's
    // resources; one built in memory by the caller is refused.
    const device::ResourceEntry* entry = module ? module->resource_at(dialog_template) : nullptr;
    // With no module, `entry` is null as well, so the first test stops the second from using a
    // null module. A template that is found is still refused if `instance` is not the module that
    // holds it.
    if (!entry || module->handle() != value_of(instance)) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Stays empty when the caller gives no dialog procedure, and is passed on that way.
    device::WindowProcedure procedure;
    if (dialog_procedure) {
        // Captures the function pointer by value, so the wrapper stays usable after this call has
        // returned. It converts the device's message to the native types on each delivery.
        procedure = [dialog_procedure](const device::Message& message) -> std::int64_t {
            return dialog_procedure(native_from<HWND>(message.window), message.id,
                                    static_cast<WPARAM>(message.wparam),
                                    static_cast<LPARAM>(message.lparam));
        };
    }
    device::WindowHandle dialog =
        dialogs().create(current_process().id(), entry->data, value_of(parent),
                         std::move(procedure), init_param, reason);
    if (!dialog) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return native_from<HWND>(dialog);
}

BOOL is_dialog_message(HWND dialog, const MSG& message) {
    // Only the window, the id and the two parameters are handed over; the message's time and
    // cursor position are not.
    return dialogs().is_dialog_message(value_of(dialog), {value_of(message.hwnd), message.message,
                                                          message.wParam, message.lParam});
}

bool end_dialog(HWND dialog, int result) {
    if (!dialogs().end_dialog(value_of(dialog), result)) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

HWND get_dlg_item(HWND dialog, int id) {
    // The id is reinterpreted as unsigned, so -1 is looked up as 4294967295. No last error is set
    // here when the result is null.
    return native_from<HWND>(dialogs().item(value_of(dialog), static_cast<std::uint32_t>(id)));
}

} // namespace platform::backend
