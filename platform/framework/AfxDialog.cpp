// The modal dialog: created from the module's template, run in its own message loop
// until it is ended, then hidden and destroyed.
#include "FrameworkState.h"
#include "TracedCall.h"

using namespace platform;

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd) {}

// Gives back the value passed to EndDialog. The result stays -1 when no template is found, when
// the window can't be created, or when the program quits before anything ends the dialog.
INT_PTR CDialog::DoModal() {
    TracedCall call{"CDialog::DoModal",
                    {{"m_lpszTemplateName", resource_value(m_lpszTemplateName)}}};
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hResource = ::FindResourceW(hInst, m_lpszTemplateName, RT_DIALOG);
    HGLOBAL hTemplate = hResource ? ::LoadResource(hInst, hResource) : NULL;
    if (!hTemplate)
        return call.returns<INT_PTR>(-1, int_value(-1));
    auto lpTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate));
    HWND hWndParent = m_pParentWnd ? m_pParentWnd->m_hWnd : NULL;

    m_nModalResult = -1;
    // Set before the window is created, because OnInitDialog runs inside the create call and may
    // already end the dialog. The flag is then clear and the loop is skipped.
    m_nFlags |= WF_CONTINUEMODAL;
    // Messages arrive during the create call, so AfxDlgProc must be able to find this object
    // before the handle is returned.
    framework_state().window_in_creation = this;
    HWND hWnd = ::CreateDialogIndirectParamW(hInst, lpTemplate, hWndParent, AfxDlgProc, 0);
    // Attaching already clears this; it matters when creation fails before any message came.
    framework_state().window_in_creation = nullptr;
    if (hWnd) {
        if (m_nFlags & WF_CONTINUEMODAL)
            RunModalLoop();
        // The handle is null here if the window was destroyed while the loop ran, as OnNcDestroy
        // detaches it.
        if (m_hWnd)
            ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE |
                               SWP_NOZORDER);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    DestroyWindow();
    return call.returns<INT_PTR>(m_nModalResult, int_value(m_nModalResult));
}

int CWnd::RunModalLoop(DWORD) {
    m_nFlags |= WF_MODALLOOP;
    while (ContinueModal()) {
        if (!AfxPumpMessage()) {
            // The pump has taken the quit message, so it is posted again for the loop outside this
            // one to end as well.
            AfxPostQuitMessage(0);
            m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
            return -1;
        }
    }
    m_nFlags &= ~WF_MODALLOOP;
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() {
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult) {
    // Only the first call counts: once the flag is clear, a later result can't replace the one
    // stored.
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nModalResult = nResult;
        m_nFlags &= ~WF_CONTINUEMODAL;
    }
}

BOOL CDialog::OnInitDialog() {
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK() {
    // A failed exchange keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

// Keys and taps go through the dialog manager first: Escape, Enter and Tab.
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    bool keyboard = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    bool mouse = pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST;
    if (!keyboard && !mouse)
        return FALSE;
    // A message the dialog manager takes has been dispatched by it already, so TRUE tells the
    // caller not to dispatch it again.
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

BOOL CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    // Runs for each message, but has an effect only while a window object is waiting for its
    // handle.
    attach_window_in_creation(hWnd);
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    return dialog ? dialog->OnInitDialog() : TRUE;
}
