// Tool-help snapshots of the system's processes.
#pragma once

#include "windef.h"

#define TH32CS_SNAPHEAPLIST 0x00000001
#define TH32CS_SNAPPROCESS 0x00000002
#define TH32CS_SNAPTHREAD 0x00000004
#define TH32CS_SNAPMODULE 0x00000008
// The four bits combine to 0x0000000F.
#define TH32CS_SNAPALL                                                                             \
    (TH32CS_SNAPHEAPLIST | TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD | TH32CS_SNAPMODULE)

typedef struct tagPROCESSENTRY32 {
    // Set this to sizeof(PROCESSENTRY32) before calling Process32First, which uses it to check the
    // layout.
    DWORD dwSize;
    DWORD cntUsage;
    DWORD th32ProcessID;
    DWORD th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;
    DWORD dwFlags;
    WCHAR szExeFile[MAX_PATH];
    DWORD th32MemoryBase;
    DWORD th32AccessKey;
} PROCESSENTRY32, *LPPROCESSENTRY32;

// Nine 4-byte fields take 36 bytes, the 260 16-bit characters 520 and the last two fields 8, which
// makes 564.
static_assert(sizeof(PROCESSENTRY32) == 564, "PROCESSENTRY32 must have the target's layout");

// Failure is INVALID_HANDLE_VALUE, so a test for NULL misses it.
HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID);
BOOL Process32First(HANDLE hSnapshot, LPPROCESSENTRY32 lppe);
BOOL Process32Next(HANDLE hSnapshot, LPPROCESSENTRY32 lppe);
