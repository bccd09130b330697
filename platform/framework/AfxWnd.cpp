// Window objects: the handle maps, subclassing, and the window procedure that looks a
// message up in the message maps before default processing.
#include "FrameworkState.h"
#include "TracedCall.h"
#include "WindowMap.h"

#include <map>
#include <memory>

using namespace platform;

namespace {

// Owns the objects made for windows that have none of their own. They are not in the permanent
// map, so messages are never routed to them.
std::map<HWND, std::unique_ptr<CWnd>>& temporary_map() {
    static std::map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

constinit WindowMap<CWnd*> g_permanent_map;
// The procedure each subclassed window had before, for default processing.
constinit WindowMap<WNDPROC> g_super_procedures;

WindowMap<CWnd*>& permanent_map() {
    return g_permanent_map;
}

WindowMap<WNDPROC>& super_procedures() {
    return g_super_procedures;
}

// The message being handled, for Default(), while the window procedure runs.
class MessageInHand {
public:
    // Handlers can send messages that come back into the window procedure. Each level keeps the
    // message of the level outside it and restores it at the end, so Default() after a nested send
    // still sees its own message.
    MessageInHand(FrameworkState& state, const MSG& message)
        : m_state(state), m_previous(state.sent_message) {
        state.sent_message = &message;
    }
    ~MessageInHand() { m_state.sent_message = m_previous; }
    MessageInHand(const MessageInHand&) = delete;
    MessageInHand& operator=(const MessageInHand&) = delete;

private:
    FrameworkState& m_state;
    const MSG* m_previous;
};

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* window = CWnd::FromHandlePermanent(hWnd);
    // A window whose object has been detached, but which still has this procedure, gets the
    // system's default processing.
    if (!window)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    // The time and the cursor position are not known here and stay zero.
    const MSG sent{hWnd, message, wParam, lParam, 0, {0, 0}};
    MessageInHand handling(framework_state(), sent);
    return window->WindowProc(message, wParam, lParam);
}

// The object must be attached first, since AfxWndProc finds it through the permanent map.
void subclass(HWND hWnd) {
    auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    super_procedures().set(hWnd, previous);
}

} // namespace

namespace platform {

// The same handle gives the same object until the map is cleared.
CWnd* temporary_window(HWND hWnd) {
    auto& map = temporary_map();
    auto it = map.find(hWnd);
    if (it == map.end()) {
        auto window = std::make_unique<CWnd>();
        window->m_hWnd = hWnd;
        it = map.emplace(hWnd, std::move(window)).first;
    }
    return it->second.get();
}

// Destroys the objects, so pointers that FromHandle gave for temporary windows are invalid
// afterwards.
void delete_temporary_windows() {
    temporary_map().clear();
}

void forget_subclassed_windows() {
    super_procedures().clear();
}

CWnd* window_object(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    if (CWnd* permanent = CWnd::FromHandlePermanent(hWnd))
        return permanent;
    return temporary_window(hWnd);
}

void attach_window_in_creation(HWND hWnd) {
    FrameworkState& state = framework_state();
    CWnd* creating = state.window_in_creation;
    if (!creating || CWnd::FromHandlePermanent(hWnd))
        return;
    // Cleared before attaching, so that one creation attaches one window and a later window can't
    // claim the same object.
    state.window_in_creation = nullptr;
    if (creating->Attach(hWnd))
        subclass(hWnd);
}

} // namespace platform

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// A window object that goes away while it is still the application's main window
// must not stay behind as a dangling main-window pointer.
CWnd::~CWnd() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    // A window that outlives its object gets its own procedure back, while it exists.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // While the platform runs, the window can be given its old procedure. Otherwise no window
        // call is made and only the two map entries are removed.
        if (platform_running())
            UnsubclassWindow();
        else
            super_procedures().erase(Detach());
    }
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
    CWnd** permanent = permanent_map().find(hWnd);
    return permanent ? *permanent : nullptr;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
    TracedCall call{"CWnd::FromHandle", {{"hWnd", window_value(hWnd)}}};
    if (!hWnd)
        return call.returns<CWnd*>(nullptr, pointer_value(nullptr));
    if (CWnd* permanent = FromHandlePermanent(hWnd)) {
        call.gives("object", Value::string("permanent"));
        return call.returns(permanent, pointer_value(permanent));
    }
    CWnd* temporary = temporary_window(hWnd);
    call.gives("object", Value::string("temporary"));
    return call.returns(temporary, pointer_value(temporary));
}

// Keeps the pairing one to one: it fails on a null handle, when this object already has a window,
// or when the window already has an object.
BOOL CWnd::Attach(HWND hWndNew) {
    if (!hWndNew || m_hWnd || FromHandlePermanent(hWndNew))
        return FALSE;
    m_hWnd = hWndNew;
    permanent_map().set(hWndNew, this);
    return TRUE;
}

// Only the pairing is undone; the window keeps its current procedure. UnsubclassWindow also puts
// the old procedure back.
HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd) {
        permanent_map().erase(hWnd);
        m_hWnd = nullptr;
    }
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd))
        return FALSE;
    subclass(hWnd);
    return TRUE;
}

HWND CWnd::UnsubclassWindow() {
    // The saved procedure is read before its entry is erased, as the pointer points into the map.
    // A window attached without subclassing has no entry and is just detached.
    if (WNDPROC* super = super_procedures().find(m_hWnd)) {
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*super));
        super_procedures().erase(m_hWnd);
    }
    return Detach();
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// A message that no handler takes goes on to the procedure the window had before.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Commands are matched by control id and notification code as well, so they take their own
    // path and not the cached lookup.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (const AFX_MSGMAP_ENTRY* entry = find_message_entry(GetMessageMap(), message)) {
        // The signature says which member of the handler union was filled, and so how the two
        // parameters are to be unpacked.
        switch (entry->nSig) {
        case AfxSig_vv:
            (this->*entry->handler.pfn)();
            break;
        case AfxSig_vw:
            (this->*entry->handler.pfnTimer)(wParam);
            break;
        case AfxSig_vOWNER:
            (this->*entry->handler.pfnDrawItem)(static_cast<int>(wParam),
                                                reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            break;
        // The low word is the activation state and the high word tells whether the window is
        // minimized. The other window may be missing, and its pointer is then null.
        case AfxSig_vwWb:
            (this->*entry->handler.pfnActivate)(
                LOWORD(wParam), window_object(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
            break;
        // An unknown signature counts as not handled, so default processing follows.
        default:
            return FALSE;
        }
        *pResult = 0;
        return TRUE;
    }
    return FALSE;
}

// A control's notification goes to the control's own object first, then to the
// command handlers of this window's message maps.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    auto hWndCtrl = reinterpret_cast<HWND>(lParam);
    // Menu commands have no control handle and go straight to the message maps, as do controls
    // without a permanent object.
    if (CWnd* control = hWndCtrl ? FromHandlePermanent(hWndCtrl) : nullptr) {
        LRESULT result = 0;
        if (control->OnChildNotify(WM_COMMAND, wParam, lParam, &result))
            return TRUE;
    }
    // The low word is the id and the high word the code: 0x00010002 gives id 2 and code 1.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Without a saved procedure, the system's default one is used.
    if (WNDPROC* super = super_procedures().find(m_hWnd); super && *super)
        return ::CallWindowProcW(*super, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Passes on the message as it was received, whatever the handler did with its arguments. With no
// message in hand, message 0 is sent on with zero parameters.
LRESULT CWnd::Default() {
    const MSG* msg = framework_state().sent_message;
    return msg ? DefWindowProc(msg->message, msg->wParam, msg->lParam) : DefWindowProc(0, 0, 0);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// Starts at the window the message is for and climbs through its parents, so a child sees the
// message before its dialog does. The first to return TRUE ends the walk.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* window = FromHandlePermanent(hWnd);
        if (window && window->PreTranslateMessage(pMsg))
            return TRUE;
        // Tested after the window had its turn, so the stop window itself is asked too.
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::PostNcDestroy() {}

void CWnd::OnTimer(UINT_PTR) {
    Default();
}

void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}

// An owner-drawn control is drawn by its own object when it has one.
void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct) {
        // The notification goes to the owner window, so the control's object is looked up from the
        // handle in the structure.
        CWnd* control = FromHandlePermanent(lpDrawItemStruct->hwndItem);
        LRESULT result = 0;
        if (control && control->OnChildNotify(WM_DRAWITEM, static_cast<WPARAM>(nIDCtl),
                                              reinterpret_cast<LPARAM>(lpDrawItemStruct), &result))
            return;
    }
    Default();
}

// The last message a window gets: the main window's end asks the program to quit, and
// the object lets go of the window.
void CWnd::OnNcDestroy() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        AfxPostQuitMessage(0);
        app->m_pMainWnd = nullptr;
    }
    // The order matters: Default needs the saved procedure, which UnsubclassWindow removes.
    // PostNcDestroy comes last because an override may delete the object; the callers up to
    // AfxWndProc don't touch it after that.
    Default();
    UnsubclassWindow();
    PostNcDestroy();
}
