#include "stdafx.h"

#include "LauncherDlg.h"
#include "LauncherNames.h"

#define LOCK_TEXT _T("Bildschirm sperren")
#define UNLOCK_TEXT _T("Bildschirm entspe.")
#define POWER_OFF_REQUEST 1

BEGIN_MESSAGE_MAP(LauncherDlg, CDialog)
ON_BN_CLICKED(IDC_BTN_POWER_OFF, OnBnClickedPowerOff)
ON_BN_CLICKED(IDC_BTN_LOCK, OnBnClickedLock)
ON_BN_CLICKED(IDC_BTN_BLUETOOTH, OnBnClickedBluetooth)
ON_BN_CLICKED(IDC_BTN_CANCEL, OnBnClickedCancel)
ON_WM_ACTIVATE()
ON_WM_TIMER()
ON_BN_CLICKED(IDC_BTN_START_NAV, OnBnClickedStartNav)
END_MESSAGE_MAP()

void LauncherDlg::DoDataExchange(CDataExchange* pDX) {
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

// Back to the primary program.
void LauncherDlg::OnBnClickedCancel() {
    if (m_pPrimaryWnd != NULL)
        ::SetForegroundWindow(m_pPrimaryWnd->m_hWnd);
    ShowWindow(SW_HIDE);
}

// Ends the launched program; the next tick of the watch then hands over to the navigator.
void LauncherDlg::OnBnClickedStartNav() {
    if (m_hChild != INVALID_HANDLE_VALUE)
        TerminateProcess(m_hChild, 0);
}

void LauncherDlg::OnBnClickedBluetooth() {
    ShowWindow(SW_HIDE);
}

// Locks or unlocks the primary program's screen: its main window takes input or not.
void LauncherDlg::OnBnClickedLock() {
    if (m_pPrimaryWnd == NULL)
        return;

    m_bUnlocked = !m_bUnlocked;
    m_pPrimaryWnd->EnableWindow(m_bUnlocked);
    ::SetForegroundWindow(m_pPrimaryWnd->m_hWnd);
    m_btnLock.SetWindowText(m_bUnlocked ? LOCK_TEXT : UNLOCK_TEXT);
    m_btnLock.SetBitmap(m_bUnlocked ? IDB_UNLOCKED : IDB_LOCKED);
    ShowWindow(SW_HIDE);
}

// Asks the device's power-off handler to switch off: the event's data says what is asked.
void LauncherDlg::OnBnClickedPowerOff() {
    HANDLE hEvent = CreateEventW(NULL, TRUE, FALSE, POWER_OFF_EVENT_NAME);
    if (hEvent == NULL)
        return;
    SetEventData(hEvent, POWER_OFF_REQUEST);
    SetEvent(hEvent);
    CloseHandle(hEvent);
}
