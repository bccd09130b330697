/*
 * Starts, opens and ends processes on the simulated device and closes handles. CreateProcessW and
 * OpenProcess both put an entry for a process into the device's handle table, and TerminateProcess
 * finds the process again through such a handle. CloseHandle works on that same table for any kind
 * of object, including events. Ending a process and closing its handle are separate steps.
 */
#include "DeviceValues.h"

#include <winbase.h>

using namespace platform;

BOOL CreateProcessW(LPCWSTR pszImageName, LPWSTR pszCmdLine, LPSECURITY_ATTRIBUTES psaProcess,
                    LPSECURITY_ATTRIBUTES psaThread, BOOL fInheritHandles, DWORD fdwCreate,
                    LPVOID pvEnvironment, LPWSTR pszCurDir, LPSTARTUPINFOW psiStartInfo,
                    LPPROCESS_INFORMATION pProcInfo) {
    TracedCall call("CreateProcessW", {{"pszImageName", string_value(pszImageName)},
                                       {"pszCmdLine", string_value(pszCmdLine)},
                                       {"psaProcess", pointer_value(psaProcess)},
                                       {"psaThread", pointer_value(psaThread)},
                                       {"fInheritHandles", bool_value(fInheritHandles)},
                                       {"fdwCreate", number_value(fdwCreate)},
                                       {"pvEnvironment", pointer_value(pvEnvironment)},
                                       {"pszCurDir", string_value(pszCurDir)},
                                       {"psiStartInfo", pointer_value(psiStartInfo)},
                                       {"pProcInfo", pointer_value(pProcInfo)}});
    // The image name and the result structure are the two arguments that the call cannot do
    // without. They are checked before the launch, so a refused call starts no process.
    if (!pszImageName || !pProcInfo)
        return fail(call, ERROR_INVALID_PARAMETER);
    device::Device& device = current_device();
    // The current process id goes along to tell the device who starts the program. If no process
    // results, the device's error becomes the last error and pProcInfo is left untouched.
    device::LaunchResult launched = device.launch(pszImageName, current_process().id());
    if (!launched.process)
        return fail(call, static_cast<DWORD>(launched.error));
    device::HandleTable& handles = device.handles();
    // Process and thread each get a handle of their own, and the caller has to close both. The
    // thread object is made here from the process it belongs to.
    pProcInfo->hProcess = to_handle(handles.open(launched.process));
    pProcInfo->hThread =
        to_handle(handles.open(std::make_shared<device::Thread>(launched.process)));
    pProcInfo->dwProcessId = launched.process->id();
    // The thread id is derived from the process id: process 40 has thread 41. Code that hands out
    // process ids must leave room for this if the two are to stay distinct.
    pProcInfo->dwThreadId = launched.process->id() + 1;
    set_last_error(ERROR_SUCCESS);
    call.gives("pProcInfo",
               Value::structure("PROCESS_INFORMATION",
                                {{"hProcess", handle_value(pProcInfo->hProcess)},
                                 {"hThread", handle_value(pProcInfo->hThread)},
                                 {"dwProcessId", number_value(pProcInfo->dwProcessId)},
                                 {"dwThreadId", number_value(pProcInfo->dwThreadId)}}));
    return call.returns(TRUE, bool_value(TRUE));
}

HANDLE OpenProcess(DWORD fdwAccess, BOOL fInherit, DWORD IDProcess) {
    TracedCall call("OpenProcess", {{"fdwAccess", hex_value(fdwAccess)},
                                    {"fInherit", bool_value(fInherit)},
                                    {"IDProcess", number_value(IDProcess)}});
    device::Device& device = current_device();
    std::shared_ptr<device::Process> process = device.find_process(IDProcess);
    // An unknown id is tested first, as the program's settings can be read only from an existing
    // process. The two failures stay distinct: ERROR_INVALID_PARAMETER for no such process,
    // ERROR_ACCESS_DENIED for one marked as closed to others.
    if (!process)
        return call.fails<HANDLE>(nullptr, handle_value(nullptr), ERROR_INVALID_PARAMETER);
    if (process->program().cannot_be_opened)
        return call.fails<HANDLE>(nullptr, handle_value(nullptr), ERROR_ACCESS_DENIED);
    HANDLE handle = to_handle(device.handles().open(process));
    return call.returns(handle, handle_value(handle));
}

BOOL TerminateProcess(HANDLE hProcess, DWORD uExitCode) {
    TracedCall call("TerminateProcess",
                    {{"hProcess", handle_value(hProcess)}, {"uExitCode", number_value(uExitCode)}});
    device::Device& device = current_device();
    // The handle must refer to a process; the type is part of the lookup, so the hThread from
    // CreateProcessW will not do.
    auto* process = device.handles().get_as<device::Process>(to_device_handle(hProcess),
                                                             device::ObjectType::Process);
    if (!process)
        return fail(call, ERROR_INVALID_HANDLE);
    // The device may refuse to end a process that was found, which is reported as
    // ERROR_ACCESS_DENIED and not as a bad handle.
    if (!device.terminate(*process, uExitCode, "TerminateProcess"))
        return fail(call, ERROR_ACCESS_DENIED);
    return call.returns(TRUE, bool_value(TRUE));
}

BOOL CloseHandle(HANDLE hObject) {
    TracedCall call("CloseHandle", {{"hObject", handle_value(hObject)}});
    // A handle that the table cannot close, such as one already closed, gives
    // ERROR_INVALID_HANDLE.
    if (!current_device().handles().close(to_device_handle(hObject)))
        return fail(call, ERROR_INVALID_HANDLE);
    return call.returns(TRUE, bool_value(TRUE));
}
