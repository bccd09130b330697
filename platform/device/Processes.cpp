// The device's processes.
#include "DeviceValues.h"
#include "backend/Kernel.h"

namespace platform::backend {

bool create_process(LPCWSTR image_name, LPWSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPWSTR, PROCESS_INFORMATION& information) {
    if (!image_name)
        return fails_with(ERROR_INVALID_PARAMETER);
    device::Device& device = current_device();
    // The new process is launched with the system's process as its parent. current_process aborts
    // if that one has not been started, so it must be running before this call.
    device::LaunchResult launched = device.launch(image_name, current_process().id());
    if (!launched.process)
        return fails_with(static_cast<DWORD>(launched.error));
    device::HandleTable& handles = device.handles();
    information.hProcess = to_handle(handles.open(launched.process));
    // The thread object is made here just to give the caller a second handle, separate from the
    // process's own.
    information.hThread =
        to_handle(handles.open(std::make_shared<device::Thread>(launched.process)));
    information.dwProcessId = launched.process->id();
    // The thread id is derived from the process id: process 8 reports thread 9.
    information.dwThreadId = launched.process->id() + 1;
    return true;
}

HANDLE open_process(DWORD, BOOL, DWORD process_id) {
    device::Device& device = current_device();
    std::shared_ptr<device::Process> process = device.find_process(process_id);
    if (!process || process->program().cannot_be_opened) {
        // An existing process whose program refuses to be opened gives ERROR_ACCESS_DENIED, and an
        // unknown id gives ERROR_INVALID_PARAMETER. The requested access rights play no part.
        set_last_error(process ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return to_handle(device.handles().open(process));
}

bool terminate_process(HANDLE handle, DWORD exit_code) {
    device::Device& device = current_device();
    auto* process = device.handles().get_as<device::Process>(to_device_handle(handle),
                                                             device::ObjectType::Process);
    if (!process)
        return fails_with(ERROR_INVALID_HANDLE);
    // The handle was good at this point, so a refusal by the device is reported as
    // ERROR_ACCESS_DENIED and not as a bad handle.
    if (!device.terminate(*process, exit_code, "TerminateProcess"))
        return fails_with(ERROR_ACCESS_DENIED);
    return true;
}

bool close_handle(HANDLE object) {
    if (!current_device().handles().close(to_device_handle(object)))
        return fails_with(ERROR_INVALID_HANDLE);
    return true;
}

} // namespace platform::backend
