// Processes of the desktop.
#include "ProgramFaults.h"
#include "Win32Context.h"
#include "backend/Kernel.h"

#include "native/Kernel.h"

namespace platform::backend {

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
// handed on. A program that fails to start fails as on the device, for want of memory.
bool create_process(LPCWSTR image_name, LPWSTR command_line, LPSECURITY_ATTRIBUTES process,
                    LPSECURITY_ATTRIBUTES thread, BOOL inherit_handles, DWORD creation_flags,
                    LPVOID environment, LPWSTR current_directory,
                    PROCESS_INFORMATION& information) {
    if (image_name && program_fails_to_start(image_name))
        return fails_with(ERROR_OUTOFMEMORY);
    win32native::SecurityAttributes process_attributes{};
    win32native::SecurityAttributes thread_attributes{};
    win32native::ProcessInformation started{};
    if (!win32native::create_process(image_name, command_line,
                                     to_native(process, process_attributes),
                                     to_native(thread, thread_attributes), inherit_handles != FALSE,
                                     creation_flags, environment, current_directory, &started))
        return false;
    information.hProcess = started.process;
    information.hThread = started.thread;
    information.dwProcessId = started.process_id;
    information.dwThreadId = started.thread_id;
    remember_handle(information.hProcess, trace::HandleKind::Process);
    remember_handle(information.hThread, trace::HandleKind::Thread);
    return true;
}

// The processes of a program that cannot be opened, and of one that refuses to end, are
// denied as on the device.
HANDLE open_process(DWORD access, BOOL inherit, DWORD process_id) {
    if (program_cannot_be_opened(win32native::image_path_of_id(process_id))) {
        set_last_error(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    HANDLE handle = win32native::open_process(access, inherit != FALSE, process_id);
    remember_handle(handle, trace::HandleKind::Process);
    return handle;
}

bool terminate_process(HANDLE process, DWORD exit_code) {
    if (win32native::is_running(process) &&
        program_refuses_termination(win32native::image_path_of(process)))
        return fails_with(ERROR_ACCESS_DENIED);
    return win32native::terminate_process(process, exit_code);
}

bool close_handle(HANDLE object) {
    if (!win32native::close_handle(object))
        return false;
    forget_handle(object);
    return true;
}

} // namespace platform::backend
