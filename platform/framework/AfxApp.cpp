/*
 * Runs the application from start to exit code. Constructing a CWinApp registers it in the shared
 * framework state, so one must exist before AfxWinMain, which resets that state, initialises the
 * application and runs its message loop. PumpMessage stores each message in the same state, and
 * ExitInstance reads the exit code from the last one stored.
 */
#include "FrameworkState.h"
#include "TracedCall.h"

#include <algorithm>

using namespace platform;

namespace platform {

constinit FrameworkState detail::g_framework_state;

void reset_framework_state() {
    FrameworkState& state = framework_state();
    // Clearing the message matters when InitInstance fails before anything is pumped: ExitInstance
    // then reads a wParam of 0 and not one left by an earlier run. The registered application and
    // the resource handle are not reset here.
    state.current_message = MSG{};
    state.sent_message = nullptr;
    state.window_in_creation = nullptr;
    delete_temporary_windows();
    forget_subclassed_windows();
}

} // namespace platform

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const {
    return &CObject::classCObject;
}

void AfxThrowNotSupportedException() {
    throw CNotSupportedException();
}

BOOL CWinThread::InitInstance() {
    return FALSE;
}

int CWinThread::Run() {
    for (;;) {
        if (!PumpMessage())
            return ExitInstance();
    }
}

// The exit code is the parameter of the last message retrieved, the quit message's when
// the loop ended on one.
int CWinThread::ExitInstance() {
    return static_cast<int>(AfxGetCurrentMessage()->wParam);
}

BOOL CWinThread::PumpMessage() {
    // The message is retrieved straight into the shared state, so the quit message stays there for
    // ExitInstance after the loop ends. A nested pump overwrites the same message.
    MSG& msg = framework_state().current_message;
    if (!::GetMessageW(&msg, NULL, 0, 0))
        return FALSE;
    // A true result means the message was consumed, so it is neither translated nor dispatched,
    // but the loop still goes on.
    if (!PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    // The main window is where the walk stops. Before one is set, the walk gets a null stop
    // window.
    HWND hWndStop = m_pMainWnd ? m_pMainWnd->m_hWnd : NULL;
    return CWnd::WalkPreTranslateTree(hWndStop, pMsg);
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_pszAppName(lpszAppName) {
    framework_state().app = this;
}

CWinApp::~CWinApp() {
    delete[] m_pszRegistryKey;
    // Another application may have been constructed since and taken the place, so it is cleared
    // only if it still holds this one.
    if (framework_state().app == this)
        framework_state().app = nullptr;
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    TracedCall call{"CWinApp::SetRegistryKey",
                    {{"lpszRegistryKey", string_value(lpszRegistryKey)}}};
    std::size_t length = lpszRegistryKey ? std::char_traits<char16_t>::length(lpszRegistryKey) : 0;
    // A null key is stored as an empty string. The copy is finished before the old one is deleted,
    // so passing in the key already held works.
    auto* copy = new WCHAR[length + 1];
    std::copy_n(lpszRegistryKey ? lpszRegistryKey : u"", length, copy);
    copy[length] = 0;
    delete[] m_pszRegistryKey;
    m_pszRegistryKey = copy;
    call.returns_nothing();
}

CWinApp* AfxGetApp() {
    return framework_state().app;
}

HINSTANCE AfxGetResourceHandle() {
    return framework_state().resources;
}

MSG* AfxGetCurrentMessage() {
    return &framework_state().current_message;
}

BOOL AfxPumpMessage() {
    CWinApp* app = AfxGetApp();
    return app ? app->PumpMessage() : FALSE;
}

void AfxPostQuitMessage(int nExitCode) {
    ::PostQuitMessage(nExitCode);
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR, int) {
    FrameworkState& state = framework_state();
    CWinApp* app = state.app;
    // With no application registered, this returns before any shared state is touched.
    if (!app)
        return -1;
    reset_framework_state();
    state.resources = hInstance;
    app->m_pMainWnd = nullptr;

    // This value is returned unchanged when InitApplication refuses to start.
    int exit_code = -1;
    if (app->InitApplication()) {
        // A false InitInstance skips the message loop, but still destroys any main window already
        // made and takes the exit code from ExitInstance.
        if (!app->InitInstance()) {
            if (app->m_pMainWnd)
                app->m_pMainWnd->DestroyWindow();
            exit_code = app->ExitInstance();
        } else {
            exit_code = app->Run();
        }
    }
    delete_temporary_windows();
    return exit_code;
}
