// The dialog framework: application object, windows, dialogs and controls.
#pragma once

#include "afxmsg_.h"
#include "afxstr.h"
#include "windows.h"

#define afx_msg
#define PASCAL

class CObject;
class CWnd;
class CDataExchange;

// The records form a chain: m_pBaseClass leads from a class to its base and is null in CObject's
// record, so a walk up the hierarchy stops there.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    // IMPLEMENT_DYNAMIC stores NULL here, so check the pointer before calling through it.
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
};

// The name is pasted as well as used, so RUNTIME_CLASS(CWnd) becomes (&CWnd::classCWnd). The
// argument has to be the bare class name.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// A run-time class record for a class that is not created dynamically.
// clang-format off
#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static CRuntimeClass class##class_name;                                                        \
    AFX_MACRO_VIRTUALS_BEGIN                                                                       \
    virtual CRuntimeClass* GetRuntimeClass() const;                                                \
    AFX_MACRO_VIRTUALS_END

// Defines what DECLARE_DYNAMIC declares, so it belongs in exactly one source file for each class.
// Only the address of the base record is taken, which makes the order in which files initialise
// their statics irrelevant. For CDialog with base CWnd the record holds "CDialog", sizeof(CDialog)
// and &CWnd::classCWnd.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    CRuntimeClass class_name::class##class_name = {                                                \
        #class_name, sizeof(class class_name), 0xFFFF, NULL, RUNTIME_CLASS(base_class_name)};      \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }
// clang-format on

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    // Virtual, so that deleting through a CObject pointer runs the derived destructor, where
    // handles and map entries are released.
    virtual ~CObject() = default;
    static CRuntimeClass classCObject;

protected:
    CObject() = default;

private:
    // Copying is ruled out for the whole hierarchy: two copies of an object that owns a handle
    // would both release it.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

class CException : public CObject {};
class CNotSupportedException : public CException {};
// The compiler drops code after a call to a [[noreturn]] function, so the implementation has to
// leave by throwing on every path.
[[noreturn]] void AfxThrowNotSupportedException();

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    // Runs the handler of a command or control notification from the message maps.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);

    // The static form names this class's own map; the virtual GetMessageMap yields the map of the
    // object's actual class, from which lookup can climb to the base maps.
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

class CWinThread : public CCmdTarget {
public:
    // Not owned. AfxWinMain clears it before InitInstance, and the destructor of CWnd clears the
    // application's copy when that window object dies.
    CWnd* m_pMainWnd = nullptr;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL PumpMessage();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
};

class CWinApp : public CWinThread {
public:
    // Registers the object as the current application, so one has to be constructed before
    // AfxWinMain runs.
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    ~CWinApp() override;

    // The caller's pointer is kept without copying the text, so the string has to outlive the
    // application object.
    LPCTSTR m_pszAppName;
    // Owned: SetRegistryKey allocates it with new[] and the destructor frees it with delete[], so
    // a literal must not be stored here directly.
    LPCTSTR m_pszRegistryKey = nullptr;

    virtual BOOL InitApplication();

protected:
    void SetRegistryKey(LPCTSTR lpszRegistryKey);

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetResourceHandle();
MSG* AfxGetCurrentMessage();
BOOL AfxPumpMessage();
void AfxPostQuitMessage(int nExitCode);
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);

// Window flags of the modal loop.
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0020

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    UINT m_nFlags = 0;

    // Lets a CWnd object be passed where the platform wants a handle. A CWnd pointer has to be
    // dereferenced first, and an object without a window converts to null.
    operator HWND() const { return m_hWnd; }

    // May return a temporary object that the framework deletes later, so use the pointer at once
    // and don't store it.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    // Looks up only and returns null for a handle with no permanent object; unlike FromHandle it
    // creates nothing.
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    HWND UnsubclassWindow();
    virtual BOOL DestroyWindow();

    // Window operations.
    BOOL ShowWindow(int nCmdShow);
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    // winuser.h defines SetWindowText as a macro for SetWindowTextW, so the member is really
    // declared under the longer name. Declaration, definition and callers agree because they all
    // see the same macro.
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowTextLength() const;
    void GetWindowText(CString& rString) const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    CWnd* GetDlgItem(int nID) const;
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Data exchange between the window's controls and its members.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    LRESULT Default();

    // The modal loop.
    virtual int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

protected:
    int m_nModalResult = -1;

    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void PostNcDestroy();

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnNcDestroy();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    DECLARE_MESSAGE_MAP()
};

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);

    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    void EndDialog(int nResult);
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // Holds a numeric template id cast to a pointer by MAKEINTRESOURCE, so it must not be read as
    // text.
    LPCTSTR m_lpszTemplateName;
    CWnd* m_pParentWnd;

    virtual void OnOK();
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()
};

// The dialog procedure the framework gives its dialogs.
BOOL CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // TRUE moves data from the controls into the members, FALSE from the members into the
    // controls.
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control of that id; throws when the dialog has none.
    HWND PrepareCtrl(int nIDC);
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// The predefined button class. An owner-drawn button is drawn by its object's DrawItem.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    CButton() = default;

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    // The platform sends WM_DRAWITEM to the button's parent; the message reaches the button object
    // through this override.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// Drawing objects that own their handles.
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)

public:
    CGdiObject() = default;
    ~CGdiObject() override;

    HGDIOBJ m_hObject = NULL;

    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)

public:
    CBitmap() = default;

    // HGDIOBJ is a plain void pointer, so the typed handle needs a cast. Nothing checks that the
    // handle really is a bitmap.
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

// A device context; one attached with Attach is deleted with the object unless it is
// detached first.
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)

public:
    CDC() = default;
    ~CDC() override;

    HDC m_hDC = NULL;

    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL DeleteDC();

    // Returns the object selected before. Select it back before deleting the new one, since a
    // selected object must not be deleted.
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    COLORREF SetTextColor(COLORREF crColor);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, DWORD dwRop);
};
