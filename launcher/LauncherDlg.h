#pragma once

#include "MyButton.h"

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
    void BootLaunch();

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
