#include "TracedCall.h"

#include <winuser.h>

using namespace platform;

HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
    TracedCall call("FindWindowW", {show_string(lpClassName), show_string(lpWindowName)});
    device::WindowManager& windows = current_device().windows();
    device::Window* found = nullptr;
    if (lpClassName) {
        found = windows.find_by_class(lpClassName);
        if (found && lpWindowName && found->title != lpWindowName)
            found = nullptr;
    }
    if (!found)
        return call.returns<HWND>(nullptr, "NULL");
    return call.returns(native_from<HWND>(found->handle), show_value(found->handle));
}
