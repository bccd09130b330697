/*
 * Carries out the resource calls and LoadIconW through the back end, passing the arguments and the
 * result to a TracedCall on the way. A typical caller goes from FindResourceW to LoadResource to
 * LockResource, each taking the handle the one before returned. FindResourceW and LoadIconW have
 * failure paths of their own, some of them raised on request; LoadResource and LockResource hand
 * on what the back end gives, null included.
 */
#include "backend/Resources.h"
#include "Face.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    TracedCall call{"FindResourceW",
                    {{"hModule", object_value(hModule, trace::HandleKind::Module)},
                     {"lpName", resource_value(lpName)},
                     {"lpType", resource_value(lpType)}}};
    HRSRC resource = backend::find_resource(hModule, lpName, lpType);
    if (!resource)
        return failed<HRSRC>(call, nullptr, pointer_value(nullptr));
    // Looked for as ever, so that the arguments are checked first; then not there.
    if (lpType == RT_DIALOG && dialog_template_missing())
        return call.fails<HRSRC>(nullptr, pointer_value(nullptr), ERROR_RESOURCE_NAME_NOT_FOUND);
    return call.returns(resource, pointer_value(resource));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
    TracedCall call{"LoadResource",
                    {{"hModule", object_value(hModule, trace::HandleKind::Module)},
                     {"hResInfo", pointer_value(hResInfo)}}};
    HGLOBAL data = backend::load_resource(hModule, hResInfo);
    return call.returns(data, pointer_value(data));
}

LPVOID LockResource(HGLOBAL hResData) {
    TracedCall call{"LockResource", {{"hResData", pointer_value(hResData)}}};
    LPVOID data = backend::lock_resource(hResData);
    return call.returns(data, pointer_value(data));
}

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
    TracedCall call{"LoadIconW",
                    {{"hInstance", object_value(hInstance, trace::HandleKind::Module)},
                     {"lpIconName", resource_value(lpIconName)}}};
    // The second argument is the icon's integer id, which MAKEINTRESOURCE keeps in the low word:
    // MAKEINTRESOURCE(101) gives 101. Asked before the back end, so a call made to fail loads no
    // icon.
    if (call_fails("LoadIconW", LOWORD(lpIconName)))
        return call.fails<HICON>(nullptr, object_value(nullptr, trace::HandleKind::Icon),
                                 ERROR_NOT_ENOUGH_MEMORY);
    HICON icon = backend::load_icon(hInstance, lpIconName);
    if (!icon)
        return failed<HICON>(call, nullptr, object_value(nullptr, trace::HandleKind::Icon));
    return call.returns(icon, object_value(icon, trace::HandleKind::Icon));
}
