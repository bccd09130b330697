#pragma once

#include "MyButton.h"

// Window timers of the dialog.
#define TIMER_POLL 1 // watch the launched program and the keypad, every 100 ms
#define TIMER_HIDE 2 // one shot: hide the window

// Keypad event data.
#define KEYPAD_CODE_MENU 0x800000C6 // show the menu
#define KEYPAD_CODE_BACK 0x8000007D // press and release Escape

// The supervisor dialog: launches the main program at boot, watches it and the keypad,
// and is the device menu when the keypad asks for it.
class LauncherDlg : public CDialog {
public:
    explicit LauncherDlg(CWnd* pParent = NULL);
    ~LauncherDlg() override;

    enum { IDD = IDD_LAUNCHER_DIALOG };

    static HANDLE LaunchProgram(const WCHAR* path);
    static HANDLE FindProcessByName(const WCHAR* exeName);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void BootLaunch();

    afx_msg void OnBnClickedPowerOff();
    afx_msg void OnBnClickedLock();
    afx_msg void OnBnClickedBluetooth();
    afx_msg void OnBnClickedCancel();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnBnClickedStartNav();

    HICON m_hIcon;
    MyButton m_btnCancel;
    MyButton m_btnLock;
    MyButton m_btnStartNav;
    MyButton m_btnBluetooth;
    MyButton m_btnPowerOff;
    HANDLE m_hKeypadEvent;
    CWnd* m_pPrimaryWnd;
    bool m_bUnlocked;
    HANDLE m_hChild;

    DECLARE_MESSAGE_MAP()
};
