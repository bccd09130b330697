/*
 * Takes an application from construction to its exit code, through the state that
 * framework_state() shares. The CWinApp constructor records the object there; AfxWinMain later
 * picks it up, stores the instance handles and calls InitApplication, InitInstance and then Run or
 * ExitInstance. The default InitInstance returns FALSE, so an application has to override it to
 * reach Run.
 */
#include "FrameworkState.h"
#include "TracedCall.h"

#include "device/Text.h"

#include <algorithm>

using namespace platform;

namespace platform {
FrameworkState& framework_state() {
    // Built on the first call, so a global CWinApp can register itself whatever order the files'
    // statics are initialised in.
    static FrameworkState state;
    return state;
}
} // namespace platform

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const {
    return &CObject::classCObject;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {.pfn = nullptr}}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

BOOL CWinThread::InitInstance() {
    return FALSE;
}

int CWinThread::Run() {
    return ExitInstance();
}

int CWinThread::ExitInstance() {
    return 0;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_pszAppName(lpszAppName) {
    framework_state().app = this;
}

CWinApp::~CWinApp() {
    delete[] m_pszRegistryKey;
    // A later application object may have taken the slot, and its registration has to survive.
    if (framework_state().app == this)
        framework_state().app = nullptr;
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    TracedCall call("CWinApp::SetRegistryKey", {show_string(lpszRegistryKey)});
    std::size_t length = lpszRegistryKey ? std::char_traits<char16_t>::length(lpszRegistryKey) : 0;
    auto* copy = new WCHAR[length + 1];
    std::copy_n(lpszRegistryKey ? lpszRegistryKey : u"", length, copy);
    copy[length] = 0;
    // Freed only after the copy is made, so passing the current key back in works. A null key is
    // stored as an empty string.
    delete[] m_pszRegistryKey;
    m_pszRegistryKey = copy;
    call.finish("");
}

CWinApp* AfxGetApp() {
    return framework_state().app;
}

HINSTANCE AfxGetInstanceHandle() {
    return framework_state().instance;
}

HINSTANCE AfxGetResourceHandle() {
    return framework_state().resources;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR, int) {
    FrameworkState& state = framework_state();
    CWinApp* app = state.app;
    if (!app)
        return -1;
    delete_temporary_windows();
    state.instance = hInstance;
    state.resources = hInstance;
    app->m_hInstance = hInstance;
    app->m_pMainWnd = nullptr;

    // Stays -1 when InitApplication fails; neither InitInstance nor ExitInstance runs then.
    int exit_code = -1;
    if (app->InitApplication()) {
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
