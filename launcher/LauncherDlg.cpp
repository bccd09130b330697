#include "stdafx.h"

#include "LauncherDlg.h"
#include "LauncherNames.h"

LauncherDlg::LauncherDlg(CWnd* pParent /*=NULL*/) : CDialog(LauncherDlg::IDD, pParent) {
    m_bUnlocked = true;
    m_hIcon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    m_hKeypadEvent = CreateEventW(NULL, TRUE, FALSE, KEYPAD_EVENT_NAME);

    BootLaunch();

    // Only a window that exists by now is found; the lookup is not repeated.
    m_pPrimaryWnd = CWnd::FromHandle(FindWindowW(PRIMARY_WINDOW_CLASS, NULL));
}

LauncherDlg::~LauncherDlg() {
    if (m_hChild != INVALID_HANDLE_VALUE)
        CloseHandle(m_hChild);
    if (m_hKeypadEvent != NULL)
        CloseHandle(m_hKeypadEvent);
}
