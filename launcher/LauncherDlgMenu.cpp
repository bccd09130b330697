#include "stdafx.h"

#include "LauncherDlg.h"

BEGIN_MESSAGE_MAP(LauncherDlg, CDialog)
ON_WM_ACTIVATE()
ON_WM_TIMER()
END_MESSAGE_MAP()

void LauncherDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BTN_CANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_BTN_LOCK, m_btnLock);
    DDX_Control(pDX, IDC_BTN_START_NAV, m_btnStartNav);
    DDX_Control(pDX, IDC_BTN_BLUETOOTH, m_btnBluetooth);
    DDX_Control(pDX, IDC_BTN_POWER_OFF, m_btnPowerOff);
}

BOOL LauncherDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, (LPARAM)m_hIcon);
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, (LPARAM)m_hIcon);

    // Locking needs the primary program's window, which is looked up once at boot.
    m_btnLock.EnableWindow(m_pPrimaryWnd != NULL ? TRUE : FALSE);

    m_btnLock.SetBitmap(IDB_UNLOCKED);
    m_btnCancel.SetBitmap(IDB_CANCEL);
    m_btnStartNav.SetBitmap(IDB_NAV);
    m_btnBluetooth.SetBitmap(IDB_BLUETOOTH);
    m_btnPowerOff.SetBitmap(IDB_POWER);

    return TRUE;
}
