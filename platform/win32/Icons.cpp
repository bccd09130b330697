/*
 * Loads an icon through the native layer and leaves a trace entry with the module, the resource's
 * name or number, and the icon or the failure.
 */
#include "Win32Context.h"

#include "native/Windowing.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
    // Opened before the load, so the entry's time includes it.
    TracedCall call("LoadIconW", {{"hInstance", object_value(hInstance, trace::HandleKind::Module)},
                                  {"lpIconName", resource_value(lpIconName)}});
    auto* icon = static_cast<HICON>(win32native::load_icon(hInstance, lpIconName));
    if (!icon)
        return failed<HICON>(call, nullptr, object_value(nullptr, trace::HandleKind::Icon));
    return call.returns(icon, object_value(icon, trace::HandleKind::Icon));
}
