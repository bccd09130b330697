#include "stdafx.h"

#include "LauncherApp.h"
#include "LauncherDlg.h"

BEGIN_MESSAGE_MAP(LauncherApp, CWinApp)
END_MESSAGE_MAP()

LauncherApp::LauncherApp() : CWinApp(NULL) {}

LauncherApp theApp;

BOOL LauncherApp::InitInstance() {
    SetRegistryKey(_T("Vom lokalen Anwendungs-Assistenten generierte Anwendungen"));

    // The dialog's constructor decides and starts the main program; the dialog then
    // supervises it until it ends.
    LauncherDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // The dialog has ended: leave without the application's message loop.
    return FALSE;
}
