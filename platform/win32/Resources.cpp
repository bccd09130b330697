// The program's resources are its own, linked into the executable.
#include "Win32Context.h"

#include "native/Kernel.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    TracedCall call("FindResourceW", {{"hModule", object_value(hModule, trace::HandleKind::Module)},
                                      {"lpName", resource_value(lpName)},
                                      {"lpType", resource_value(lpType)}});
    auto* resource = static_cast<HRSRC>(win32native::find_resource(hModule, lpName, lpType));
    if (!resource)
        return failed<HRSRC>(call, nullptr, pointer_value(nullptr));
    return call.returns(resource, pointer_value(resource));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
    TracedCall call("LoadResource", {{"hModule", object_value(hModule, trace::HandleKind::Module)},
                                     {"hResInfo", pointer_value(hResInfo)}});
    HGLOBAL data = win32native::load_resource(hModule, hResInfo);
    return call.returns(data, pointer_value(data));
}

LPVOID LockResource(HGLOBAL hResData) {
    TracedCall call("LockResource", {{"hResData", pointer_value(hResData)}});
    LPVOID data = win32native::lock_resource(hResData);
    return call.returns(data, pointer_value(data));
}
