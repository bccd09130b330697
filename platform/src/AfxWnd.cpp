/*
 * Finds the CWnd object that stands for a window handle. The permanent map points at objects owned
 * elsewhere, while the temporary map owns wrappers made on demand. FromHandle tries the permanent
 * map first and then the temporary one, and delete_temporary_windows empties the latter, which
 * ends the life of those wrappers.
 */
#include "FrameworkState.h"
#include "TracedCall.h"

#include <map>
#include <memory>

using namespace platform;

namespace {

std::map<HWND, std::unique_ptr<CWnd>>& temporary_map() {
    static std::map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

std::map<HWND, CWnd*>& permanent_map() {
    static std::map<HWND, CWnd*> map;
    return map;
}

} // namespace

namespace platform {

CWnd* temporary_window(HWND hWnd) {
    auto& map = temporary_map();
    auto it = map.find(hWnd);
    // Repeated lookups of one handle yield the same wrapper until the map is cleared.
    if (it == map.end()) {
        auto window = std::make_unique<CWnd>();
        window->m_hWnd = hWnd;
        it = map.emplace(hWnd, std::move(window)).first;
    }
    return it->second.get();
}

void delete_temporary_windows() {
    // Destroys the wrappers; their destructors touch only the permanent map, so this map doesn't
    // change while it is being cleared.
    temporary_map().clear();
}

} // namespace platform

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// A window object that goes away while it is still the application's main window
// must not stay behind as a dangling main-window pointer.
CWnd::~CWnd() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    if (m_hWnd) {
        auto it = permanent_map().find(m_hWnd);
        // A temporary wrapper can carry the same handle as a permanent object, and its destruction
        // must not remove that object's entry.
        if (it != permanent_map().end() && it->second == this)
            permanent_map().erase(it);
    }
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
    auto it = permanent_map().find(hWnd);
    return it == permanent_map().end() ? nullptr : it->second;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
    TracedCall call("CWnd::FromHandle", {show_value(value_of(hWnd))});
    if (!hWnd)
        return call.returns<CWnd*>(nullptr, "NULL");
    if (CWnd* permanent = FromHandlePermanent(hWnd))
        return call.returns(permanent, "permanent object");
    return call.returns(temporary_window(hWnd), "temporary object");
}

BOOL CWnd::DestroyWindow() {
    return FALSE;
}
