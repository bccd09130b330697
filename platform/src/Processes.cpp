#include "TracedCall.h"

#include <winbase.h>

using namespace platform;

BOOL CreateProcessW(LPCWSTR pszImageName, LPWSTR pszCmdLine, LPSECURITY_ATTRIBUTES psaProcess,
                    LPSECURITY_ATTRIBUTES psaThread, BOOL fInheritHandles, DWORD fdwCreate,
                    LPVOID pvEnvironment, LPWSTR pszCurDir, LPSTARTUPINFOW psiStartInfo,
                    LPPROCESS_INFORMATION pProcInfo) {
    TracedCall call("CreateProcessW",
                    {show_string(pszImageName), show_string(pszCmdLine), show_pointer(psaProcess),
                     show_pointer(psaThread), show_bool(fInheritHandles), show_dword(fdwCreate),
                     show_pointer(pvEnvironment), show_string(pszCurDir),
                     show_pointer(psiStartInfo), show_pointer(pProcInfo)});
    if (!pszImageName || !pProcInfo) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return call.returns(FALSE, with_error("FALSE"));
    }
    device::Device& device = current_device();
    device::LaunchResult launched = device.launch(pszImageName, current_process().id());
    if (!launched.process) {
        set_last_error(static_cast<DWORD>(launched.error));
        return call.returns(FALSE, with_error("FALSE"));
    }
    device::HandleTable& handles = device.handles();
    pProcInfo->hProcess = to_handle(handles.open(launched.process));
    pProcInfo->hThread =
        to_handle(handles.open(std::make_shared<device::Thread>(launched.process)));
    pProcInfo->dwProcessId = launched.process->id();
    pProcInfo->dwThreadId = launched.process->id() + 1;
    set_last_error(ERROR_SUCCESS);
    return call.returns(TRUE, "TRUE (hProcess " + show_handle(pProcInfo->hProcess) + ", hThread " +
                                  show_handle(pProcInfo->hThread) + ", pid " +
                                  std::to_string(pProcInfo->dwProcessId) + ")");
}

HANDLE OpenProcess(DWORD fdwAccess, BOOL fInherit, DWORD IDProcess) {
    TracedCall call("OpenProcess",
                    {show_value(fdwAccess), show_bool(fInherit), show_dword(IDProcess)});
    device::Device& device = current_device();
    std::shared_ptr<device::Process> process = device.find_process(IDProcess);
    if (!process) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return call.returns<HANDLE>(nullptr, with_error("NULL"));
    }
    if (process->program().cannot_be_opened) {
        set_last_error(ERROR_ACCESS_DENIED);
        return call.returns<HANDLE>(nullptr, with_error("NULL"));
    }
    HANDLE handle = to_handle(device.handles().open(process));
    return call.returns(handle, show_handle(handle));
}

BOOL TerminateProcess(HANDLE hProcess, DWORD uExitCode) {
    TracedCall call("TerminateProcess", {show_handle(hProcess), show_dword(uExitCode)});
    device::Device& device = current_device();
    auto* process = device.handles().get_as<device::Process>(to_device_handle(hProcess),
                                                             device::ObjectType::Process);
    if (!process) {
        set_last_error(ERROR_INVALID_HANDLE);
        return call.returns(FALSE, with_error("FALSE"));
    }
    if (!device.terminate(*process, uExitCode, "TerminateProcess")) {
        set_last_error(ERROR_ACCESS_DENIED);
        return call.returns(FALSE, with_error("FALSE"));
    }
    return call.returns(TRUE, "TRUE");
}

BOOL CloseHandle(HANDLE hObject) {
    TracedCall call("CloseHandle", {show_handle(hObject)});
    if (!current_device().handles().close(to_device_handle(hObject))) {
        set_last_error(ERROR_INVALID_HANDLE);
        return call.returns(FALSE, with_error("FALSE"));
    }
    return call.returns(TRUE, "TRUE");
}
