/*
 * Starts, opens and ends processes and closes kernel handles, all through the back end, with a
 * record of each call. A handle obtained here stays open until CloseHandle, even after its process
 * has ended, which lets the launcher wait on a process and then release it. Failures return FALSE
 * or null with the last error.
 */
#include "Face.h"
#include "backend/Kernel.h"

#include <winbase.h>

using namespace platform;

BOOL CreateProcessW(LPCWSTR pszImageName, LPWSTR pszCmdLine, LPSECURITY_ATTRIBUTES psaProcess,
                    LPSECURITY_ATTRIBUTES psaThread, BOOL fInheritHandles, DWORD fdwCreate,
                    LPVOID pvEnvironment, LPWSTR pszCurDir, LPSTARTUPINFOW psiStartInfo,
                    LPPROCESS_INFORMATION pProcInfo) {
    TracedCall call{"CreateProcessW",
                    {{"pszImageName", string_value(pszImageName)},
                     {"pszCmdLine", string_value(pszCmdLine)},
                     {"psaProcess", pointer_value(psaProcess)},
                     {"psaThread", pointer_value(psaThread)},
                     {"fInheritHandles", bool_value(fInheritHandles)},
                     {"fdwCreate", number_value(fdwCreate)},
                     {"pvEnvironment", pointer_value(pvEnvironment)},
                     {"pszCurDir", string_value(pszCurDir)},
                     {"psiStartInfo", pointer_value(psiStartInfo)},
                     {"pProcInfo", pointer_value(pProcInfo)}}};
    // Checked before the back end runs, because the structure is passed on by reference and a
    // process started without it would leave its handles unreachable.
    if (!pProcInfo)
        return fail(call, ERROR_INVALID_PARAMETER);
    if (!backend::create_process(pszImageName, pszCmdLine, psaProcess, psaThread, fInheritHandles,
                                 fdwCreate, pvEnvironment, pszCurDir, *pProcInfo))
        return failed(call);
    // Success clears the last error, so a code left by an earlier call is not taken for this
    // one's.
    set_last_error(ERROR_SUCCESS);
    // Both handles now belong to the caller; LaunchProgram closes the thread's at once and returns
    // the process's.
    call.gives("pProcInfo",
               Value::structure("PROCESS_INFORMATION",
                                {{"hProcess", handle_value(pProcInfo->hProcess)},
                                 {"hThread", handle_value(pProcInfo->hThread)},
                                 {"dwProcessId", number_value(pProcInfo->dwProcessId)},
                                 {"dwThreadId", number_value(pProcInfo->dwThreadId)}}));
    return call.returns(TRUE, bool_value(TRUE));
}

HANDLE OpenProcess(DWORD fdwAccess, BOOL fInherit, DWORD IDProcess) {
    TracedCall call{"OpenProcess",
                    {{"fdwAccess", hex_value(fdwAccess)},
                     {"fInherit", bool_value(fInherit)},
                     {"IDProcess", number_value(IDProcess)}}};
    HANDLE handle = backend::open_process(fdwAccess, fInherit, IDProcess);
    // Failure is null here, unlike the INVALID_HANDLE_VALUE of a snapshot, so callers must test
    // for the right one.
    if (!handle)
        return failed<HANDLE>(call, nullptr, handle_value(nullptr));
    return call.returns(handle, handle_value(handle));
}

BOOL TerminateProcess(HANDLE hProcess, DWORD uExitCode) {
    TracedCall call{"TerminateProcess",
                    {{"hProcess", handle_value(hProcess)}, {"uExitCode", number_value(uExitCode)}}};
    // The handle is not checked here; the back end judges it. Success does not promise that the
    // process is already gone, so BootLaunch waits on the handle before it searches again.
    if (!backend::terminate_process(hProcess, uExitCode))
        return failed(call);
    return call.returns(TRUE, bool_value(TRUE));
}

BOOL CloseHandle(HANDLE hObject) {
    TracedCall call{"CloseHandle", {{"hObject", handle_value(hObject)}}};
    // Serves process, thread and event handles alike, so the back end has to find out the kind of
    // object.
    if (!backend::close_handle(hObject))
        return failed(call);
    return call.returns(TRUE, bool_value(TRUE));
}
