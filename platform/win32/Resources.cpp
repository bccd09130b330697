// The program's resources are its own, linked into the executable.
#include "backend/Resources.h"
#include "Win32Context.h"

#include "native/Kernel.h"
#include "native/Windowing.h"

namespace platform::backend {

// Finding, loading and locking go in that order, each taking the result of the one before. Name
// and type may be small integers in pointer form, so they are not read as text here.
HRSRC find_resource(HMODULE module, LPCWSTR name, LPCWSTR type) {
    return static_cast<HRSRC>(win32native::find_resource(module, name, type));
}

HGLOBAL load_resource(HMODULE module, HRSRC resource) {
    return win32native::load_resource(module, resource);
}

LPVOID lock_resource(HGLOBAL data) {
    return win32native::lock_resource(data);
}

HICON load_icon(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HICON>(win32native::load_icon(instance, name));
}

} // namespace platform::backend
