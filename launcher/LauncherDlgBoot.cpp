#include "stdafx.h"

#include "LauncherDlg.h"
#include "LauncherNames.h"

// How long the keypad may be pressed to choose the shell, and how long the primary
// program gets to create its main window before it is looked up.
#define BOOT_KEY_WAIT_MS 3000
#define PRIMARY_START_PAUSE_MS 1000

// A copy of the navigator that cannot be opened or does not end must not hold up the
// boot: each terminated copy is given a short while to end, and the loop gives up after
// this many searches that did not end a copy.
#define KILL_MAX_FAILURES 8
#define KILL_WAIT_MS 250

void LauncherDlg::BootLaunch() {
    int nFailures = 0;
    while (nFailures < KILL_MAX_FAILURES) {
        HANDLE hProcess = FindProcessByName(NAVIGATOR_EXE_NAME);
        if (hProcess == INVALID_HANDLE_VALUE)
            break;
        TerminateProcess(hProcess, 0);
        if (hProcess == NULL) {
            nFailures++;
            continue;
        }
        if (WaitForSingleObject(hProcess, KILL_WAIT_MS) != WAIT_OBJECT_0)
            nFailures++;
        CloseHandle(hProcess);
    }

    DWORD dwWait = WaitForSingleObject(m_hKeypadEvent, BOOT_KEY_WAIT_MS);
    if (dwWait == WAIT_TIMEOUT) {
        m_hChild = LaunchProgram(PRIMARY_PATH);
        Sleep(PRIMARY_START_PAUSE_MS);
    } else {
        // A key (or a keypad event that cannot be waited on) chooses the shell.
        EventModify(m_hKeypadEvent, EVENT_RESET);
        m_hChild = LaunchProgram(SHELL_PATH);
    }
}
