/*
 * Starts programs and finds running ones by name. The boot code ends every copy of the navigator
 * it finds here before it launches the chosen program, whose process handle the dialog then keeps
 * to notice its end. Process handles are passed on open, so closing them is left to the caller.
 */
#include "stdafx.h"

#include "LauncherDlg.h"

static void ToUtf8(const WCHAR* text, char* buffer, int size) {
    // The length of -1 converts the terminator too. A result of 0 means failure, for example a
    // buffer that is too small, and the text is then made empty so that it can still be printed.
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, size, NULL, NULL) == 0)
        buffer[0] = '\0';
}

HANDLE LauncherDlg::LaunchProgram(const WCHAR* path) {
    PROCESS_INFORMATION pi;
    if (!CreateProcessW(path, NULL, NULL, NULL, FALSE, 0, NULL, NULL, NULL, &pi))
        return INVALID_HANDLE_VALUE;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

// Returns an open handle to the first process whose executable is exactly exeName,
// or INVALID_HANDLE_VALUE when there is none. The caller closes the handle.
HANDLE LauncherDlg::FindProcessByName(const WCHAR* exeName) {
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPALL, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return INVALID_HANDLE_VALUE;

    PROCESSENTRY32 pe;
    // The size must be set before the first call, because Process32First refuses a structure whose
    // dwSize is not filled in.
    pe.dwSize = sizeof(PROCESSENTRY32);
    if (!Process32First(hSnapshot, &pe)) {
        CloseHandle(hSnapshot);
        return INVALID_HANDLE_VALUE;
    }

    do {
        if (wcscmp(exeName, pe.szExeFile) == 0) {
            CloseHandle(hSnapshot);
            char szName[MAX_PATH * 3];
            char szExe[MAX_PATH * 3];
            ToUtf8(exeName, szName, sizeof(szName));
            ToUtf8(pe.szExeFile, szExe, sizeof(szExe));
            printf("sz = %s; exe = %s; pid = %d\n", szName, szExe, (int)pe.th32ProcessID);
            // A match that cannot be opened gives NULL, not INVALID_HANDLE_VALUE; BootLaunch tells
            // the two apart, counting NULL as a failed try and ending its search on the other.
            return OpenProcess(PROCESS_ALL_ACCESS, FALSE, pe.th32ProcessID);
        }
    } while (Process32Next(hSnapshot, &pe));

    CloseHandle(hSnapshot);
    return INVALID_HANDLE_VALUE;
}
