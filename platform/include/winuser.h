// Windows, messages, input and user-interface resources.
#pragma once

#include "windef.h"
#include "wingdi.h"
#include "winres.h"

// Carries an id in a pointer's low 16 bits: MAKEINTRESOURCE(5) is a pointer of value 5. The WORD
// cast drops higher bits, so 65537 would become 1.
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
// True when nothing is set above the low 16 bits, which marks an id and not a name. NULL passes
// this test too.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// Returns whether the message was handled, unlike a WNDPROC, which returns the message's result.
typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

#pragma pack(push, 2)
// Two 4-byte and five 2-byte fields make 18 bytes. Without the 2-byte packing the compiler would
// round the size up to 20, and the template data that follows the header would be read from the
// wrong offset.
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
} DLGTEMPLATE;
#pragma pack(pop)
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

typedef struct tagDRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    // Belongs to the sender of WM_DRAWITEM; put back any objects selected into it before
    // returning.
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
} DRAWITEMSTRUCT, *PDRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

typedef LPCDLGTEMPLATE LPCDLGTEMPLATEW;

// Messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_ERASEBKGND 0x0014
// Makes GetMessage return 0, which ends a message loop.
#define WM_QUIT 0x0012
#define WM_SHOWWINDOW 0x0018
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_DRAWITEM 0x002B
#define WM_SETICON 0x0080
#define WM_NCDESTROY 0x0082
#define WM_GETDLGCODE 0x0087
// Bounds for a range test: messages from 0x0100 to WM_KEYLAST are keyboard input. WM_KEYDOWN
// shares the lower bound, so the test has to include it.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_MOUSEFIRST 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_MOUSELAST 0x0209
#define WM_USER 0x0400
// Equal to WM_USER itself, so the number means this only when sent to a dialog; another window
// class may use it for something else.
#define DM_GETDEFID (WM_USER + 0)
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

#define ICON_SMALL 0
#define ICON_BIG 1

// Notification codes arrive in the high word of WM_COMMAND's wParam, with the control id in the
// low word. For control 7 a click gives 0x00000007 and a double click 0x00050007.
#define BN_CLICKED 0
#define BN_DBLCLK 5
#define BN_DOUBLECLICKED BN_DBLCLK
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// Owner drawing
#define ODT_BUTTON 4
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
// State bits combine, so test them with &. A pressed button with the focus has 0x0011, which does
// not equal ODS_SELECTED.
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

// DrawEdge
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
// Each edge style pairs one outer with one inner bit: raised is 0x0005, sunken 0x000A, etched
// 0x0006 and bump 0x0009.
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
// Makes DrawEdge shrink the caller's rectangle to the area inside the edge, which is why that call
// takes a writable rectangle.
#define BF_ADJUST 0x2000

// DrawText
#define DT_TOP 0x0000
// Zero, like DT_TOP: these are the defaults and cannot be tested for with &.
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
// Takes effect only together with DT_SINGLELINE, as does DT_BOTTOM.
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_SINGLELINE 0x0020
#define DT_NOCLIP 0x0100

// ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

// SetWindowPos
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_HIDEWINDOW 0x0080

// Window data: the window procedure. A 64-bit build has only the pointer-sized forms; a
// 32-bit build names them after the 32-bit ones.
#if UINTPTR_MAX > 0xFFFFFFFFu
#define GWLP_WNDPROC (-4)
LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
#else
#define GWL_WNDPROC (-4)
#define GWLP_WNDPROC GWL_WNDPROC
LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong);
// Lets callers write SetWindowLongPtr on both builds; here it expands to SetWindowLongPtrW and
// then to SetWindowLongW, where a LONG is wide enough for a pointer.
#define SetWindowLongPtrW SetWindowLongW
#define SetWindowLong SetWindowLongW
#endif
#define SetWindowLongPtr SetWindowLongPtrW

// Keys
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_ESCAPE 0x1B
#define KEYEVENTF_KEYUP 0x0002

HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName);
HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
// A key stroke takes two calls, the second with KEYEVENTF_KEYUP; without it the key stays down.
void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, DWORD dwExtraInfo);

BOOL SetForegroundWindow(HWND hWnd);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString);
int GetWindowTextLengthW(HWND hWnd);
// nMaxCount includes the terminator, so a text of 5 characters needs 6.
int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount);
BOOL DestroyWindow(HWND hWnd);

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
// Despite the BOOL type it can return -1 on error, so a loop that tests only for nonzero would go
// on with an unfilled message.
BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessageW(const MSG* lpMsg);
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Passes a message on to the procedure that SetWindowLongPtr replaced, so that the window keeps
// its former behaviour.
LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
HWND GetParent(HWND hWnd);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);

HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);
// When it returns TRUE the message has already been processed and must not be translated or
// dispatched again.
BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg);
BOOL EndDialog(HWND hDlg, int nResult);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);

// The caller owns the bitmap and frees it with DeleteObject.
HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);
BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags);
BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
int DrawTextW(HDC hDC, LPCWSTR lpString, int nCount, LPRECT lpRect, UINT uFormat);

// These macros replace every identifier of the same name, class members included, so a file that
// declares or calls such a member has to see this header as well.
#define FindWindow FindWindowW
#define LoadBitmap LoadBitmapW
#define DrawText DrawTextW
#define LoadIcon LoadIconW
#define SetWindowText SetWindowTextW
#define GetWindowText GetWindowTextW
#define GetWindowTextLength GetWindowTextLengthW
#define SendMessage SendMessageW
#define GetMessage GetMessageW
#define DispatchMessage DispatchMessageW
#define DefWindowProc DefWindowProcW
#define CallWindowProc CallWindowProcW
#define CreateDialogIndirectParam CreateDialogIndirectParamW
#define IsDialogMessage IsDialogMessageW
