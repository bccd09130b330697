// A dialog of template 102 (the system's, from its resources) that binds one of its
// controls to a button object, for the framework's tests.
#pragma once

#include <afxwin.h>

namespace testing_support {

// Binds one control of the template to a button object.
class BoundDialog : public CDialog {
public:
    explicit BoundDialog(int nIDBound) : CDialog(102), m_nIDBound(nIDBound) {}

    CButton m_button;
    HWND m_hWndBoundAtInit = NULL;
    BOOL m_bBaseInitResult = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, m_nIDBound, m_button); }

    BOOL OnInitDialog() override {
        m_bBaseInitResult = CDialog::OnInitDialog();
        m_hWndBoundAtInit = m_button.m_hWnd;
        return m_bBaseInitResult;
    }

private:
    int m_nIDBound;
};

} // namespace testing_support
