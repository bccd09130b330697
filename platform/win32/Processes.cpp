#include "Win32Context.h"

#include "native/Kernel.h"

#include <winbase.h>

using namespace platform;

namespace {

win32native::SecurityAttributes* to_native(const SECURITY_ATTRIBUTES* attributes,
                                           win32native::SecurityAttributes& out) {
    if (!attributes)
        return nullptr;
    out = {attributes->nLength, attributes->lpSecurityDescriptor, attributes->bInheritHandle};
    return &out;
}

} // namespace

// Windows takes the start-up information of its own, larger form: the target's is not
// handed on.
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
    if (!pProcInfo)
        return fail(call, ERROR_INVALID_PARAMETER);
    win32native::SecurityAttributes process_attributes{};
    win32native::SecurityAttributes thread_attributes{};
    win32native::ProcessInformation started{};
    if (!win32native::create_process(
            pszImageName, pszCmdLine, to_native(psaProcess, process_attributes),
            to_native(psaThread, thread_attributes), fInheritHandles != FALSE, fdwCreate,
            pvEnvironment, pszCurDir, &started))
        return failed(call);
    pProcInfo->hProcess = started.process;
    pProcInfo->hThread = started.thread;
    pProcInfo->dwProcessId = started.process_id;
    pProcInfo->dwThreadId = started.thread_id;
    remember_handle(pProcInfo->hProcess, trace::HandleKind::Process);
    remember_handle(pProcInfo->hThread, trace::HandleKind::Thread);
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
    HANDLE handle = win32native::open_process(fdwAccess, fInherit != FALSE, IDProcess);
    if (!handle)
        return failed<HANDLE>(call, nullptr, handle_value(nullptr));
    remember_handle(handle, trace::HandleKind::Process);
    return call.returns(handle, handle_value(handle));
}

BOOL TerminateProcess(HANDLE hProcess, DWORD uExitCode) {
    TracedCall call("TerminateProcess",
                    {{"hProcess", handle_value(hProcess)}, {"uExitCode", number_value(uExitCode)}});
    if (!win32native::terminate_process(hProcess, uExitCode))
        return failed(call);
    return call.returns(TRUE, bool_value(TRUE));
}

BOOL CloseHandle(HANDLE hObject) {
    TracedCall call("CloseHandle", {{"hObject", handle_value(hObject)}});
    if (!win32native::close_handle(hObject))
        return failed(call);
    forget_handle(hObject);
    return call.returns(TRUE, bool_value(TRUE));
}
