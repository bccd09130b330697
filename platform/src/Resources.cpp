#include "TracedCall.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

// A resource handle is the device's entry for it; its loaded form is its data.
HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    TracedCall call("FindResourceW",
                    {show_value(value_of(hModule)), show_resource(lpName), show_resource(lpType)});
    device::Device& device = current_device();
    const device::Module* module = device.system_module();
    if (!module || module->handle() != value_of(hModule)) {
        set_last_error(ERROR_INVALID_HANDLE);
        return call.returns<HRSRC>(nullptr, with_error("NULL"));
    }
    if (!IS_INTRESOURCE(lpName) || !IS_INTRESOURCE(lpType)) {
        set_last_error(ERROR_RESOURCE_NAME_NOT_FOUND);
        return call.returns<HRSRC>(nullptr, with_error("NULL"));
    }
    const device::ResourceEntry* entry = device.find_system_resource(
        static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(lpType)),
        static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(lpName)));
    if (!entry) {
        set_last_error(ERROR_RESOURCE_NAME_NOT_FOUND);
        return call.returns<HRSRC>(nullptr, with_error("NULL"));
    }
    auto* handle = reinterpret_cast<HRSRC>(const_cast<device::ResourceEntry*>(entry));
    return call.returns(handle, show_pointer(handle));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
    TracedCall call("LoadResource", {show_value(value_of(hModule)), show_pointer(hResInfo)});
    if (!hResInfo)
        return call.returns<HGLOBAL>(nullptr, "NULL");
    const auto* entry = reinterpret_cast<const device::ResourceEntry*>(hResInfo);
    auto* data = const_cast<std::uint8_t*>(entry->data.data());
    return call.returns<HGLOBAL>(data, show_pointer(data));
}

LPVOID LockResource(HGLOBAL hResData) {
    TracedCall call("LockResource", {show_pointer(hResData)});
    return call.returns(hResData, show_pointer(hResData));
}
