/*
 * Drives the hidden dialog by two timers. Activation arms the hide timer, whose tick hides the
 * window and starts the poll timer, and each poll tick then looks at the keypad event. The end of
 * the launched program is tested first on either tick and closes the dialog.
 */
#include "stdafx.h"

#include "LauncherDlg.h"
#include "LauncherNames.h"

#define HIDE_AFTER_ACTIVATION_MS 100
#define MENU_SHOWN_MS 10000
#define POLL_PERIOD_MS 100
#define WATCH_WAIT_MS 20
#define KEY_PRESS_MS 10
#define ESCAPE_SCAN_CODE 0x81

void LauncherDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    // WA_ACTIVE only: an activation by a tap (WA_CLICKACTIVE) leaves the window up.
    if (nState & 1)
        SetTimer(TIMER_HIDE, HIDE_AFTER_ACTIVATION_MS, NULL);

    CDialog::OnActivate(nState, pWndOther, bMinimized);
}

void LauncherDlg::OnTimer(UINT_PTR nIDEvent) {
    if (WaitForSingleObject(m_hChild, WATCH_WAIT_MS) == WAIT_OBJECT_0) {
        // The launched program has ended: hand the device over to the navigator.
        LaunchProgram(NAVIGATOR_PATH);
        CDialog::OnCancel();
    } else if (nIDEvent == TIMER_POLL) {
        if (WaitForSingleObject(m_hKeypadEvent, WATCH_WAIT_MS) == WAIT_OBJECT_0) {
            DWORD dwCode = GetEventData(m_hKeypadEvent);
            if (dwCode == KEYPAD_CODE_MENU) {
                ShowWindow(SW_SHOW);
                ::SetForegroundWindow(m_hWnd);
                // This must come after the window is brought to the front: that can run
                // OnActivate, which arms the same timer for 100 ms. Setting a timer id again
                // replaces its period, so the menu stays for 10000 ms instead.
                SetTimer(TIMER_HIDE, MENU_SHOWN_MS, NULL);
            } else if (dwCode == KEYPAD_CODE_BACK) {
                keybd_event(VK_ESCAPE, ESCAPE_SCAN_CODE, 0, 0);
                Sleep(KEY_PRESS_MS);
                keybd_event(VK_ESCAPE, ESCAPE_SCAN_CODE, KEYEVENTF_KEYUP, 0);
            }
        }
    } else if (nIDEvent == TIMER_HIDE) {
        // Window timers repeat until they are killed, so this makes the hide timer fire once.
        KillTimer(TIMER_HIDE);
        SetTimer(TIMER_POLL, POLL_PERIOD_MS, NULL);
        ShowWindow(SW_HIDE);
    }

    CDialog::OnTimer(nIDEvent);
}
