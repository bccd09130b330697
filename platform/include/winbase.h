// Kernel services: processes, events, waits, handles and errors.
#pragma once

#include "windef.h"

// Going through LONG_PTR widens -1 to pointer size, so all bits are set on 32-bit and 64-bit
// builds alike. It differs from NULL, so check for the value the particular call documents.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_TIMEOUT 258L
// Has the same bits as INFINITE; one is a wait's result, the other a timeout argument.
#define WAIT_FAILED 0xFFFFFFFF

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

#define PROCESS_TERMINATE 0x0001
#define SYNCHRONIZE 0x00100000L
#define STANDARD_RIGHTS_REQUIRED 0x000F0000L
// Works out to 0x001F0FFF, which includes PROCESS_TERMINATE and SYNCHRONIZE.
#define PROCESS_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0xFFF)

#define EVENT_RESET 2
#define EVENT_SET 3

#define CP_ACP 0
#define CP_UTF8 65001

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _PROCESS_INFORMATION {
    // Both handles are open when CreateProcess succeeds, and the caller has to close each one; the
    // ids below need no closing.
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

typedef struct _STARTUPINFOW {
    DWORD cb;
} STARTUPINFOW, *LPSTARTUPINFOW;

BOOL CreateProcessW(LPCWSTR pszImageName, LPWSTR pszCmdLine, LPSECURITY_ATTRIBUTES psaProcess,
                    LPSECURITY_ATTRIBUTES psaThread, BOOL fInheritHandles, DWORD fdwCreate,
                    LPVOID pvEnvironment, LPWSTR pszCurDir, LPSTARTUPINFOW psiStartInfo,
                    LPPROCESS_INFORMATION pProcInfo);
// Returns NULL on failure. A handle obtained here is released with CloseHandle.
HANDLE OpenProcess(DWORD fdwAccess, BOOL fInherit, DWORD IDProcess);
BOOL TerminateProcess(HANDLE hProcess, DWORD uExitCode);
BOOL CloseHandle(HANDLE hObject);

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                    LPCWSTR lpName);
BOOL EventModify(HANDLE hEvent, DWORD func);
// Set the data before signalling the event, or a waiter that wakes at once may read the old value.
BOOL SetEventData(HANDLE hEvent, DWORD dwData);
DWORD GetEventData(HANDLE hEvent);
// Setting an event is EventModify with EVENT_SET; resetting takes the same route with EVENT_RESET.
inline BOOL SetEvent(HANDLE hEvent) {
    return EventModify(hEvent, EVENT_SET);
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
void Sleep(DWORD dwMilliseconds);

// With cbMultiByte 0 it writes nothing and returns the size needed. A cchWideChar of -1 converts
// up to and including the terminator.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);

// The three calls go in order: the HRSRC found here goes to LoadResource, and its result to
// LockResource, which gives the bytes.
HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);

#define CreateProcess CreateProcessW
#define FindResource FindResourceW
#define CreateEvent CreateEventW
