/*
 * Serves the Win32 resource calls from the device's own resource entries. FindResourceW turns a
 * type and a name into a pointer to the matching entry, LoadResource turns that pointer into the
 * address of the entry's bytes, and LockResource hands the same address back. The handles are
 * plain pointers into storage the device owns: nothing is copied, and they hold only while the
 * entry stays where it is.
 */
#include "DeviceValues.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

// A resource handle is the device's entry for it; its loaded form is its data.
HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    TracedCall call("FindResourceW", {{"hModule", object_value(hModule, trace::HandleKind::Module)},
                                      {"lpName", resource_value(lpName)},
                                      {"lpType", resource_value(lpType)}});
    device::Device& device = current_device();
    const device::Module* module = device.system_module();
    if (!module || module->handle() != value_of(hModule))
        return call.fails<HRSRC>(nullptr, pointer_value(nullptr), ERROR_INVALID_HANDLE);
    // Only ordinals are looked up. Both values are known to fit 16 bits after this test, so the
    // casts below lose nothing.
    if (!IS_INTRESOURCE(lpName) || !IS_INTRESOURCE(lpType))
        return call.fails<HRSRC>(nullptr, pointer_value(nullptr), ERROR_RESOURCE_NAME_NOT_FOUND);
    const device::ResourceEntry* entry = device.find_system_resource(
        static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(lpType)),
        static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(lpName)));
    if (!entry)
        return call.fails<HRSRC>(nullptr, pointer_value(nullptr), ERROR_RESOURCE_NAME_NOT_FOUND);
    auto* handle = reinterpret_cast<HRSRC>(const_cast<device::ResourceEntry*>(entry));
    return call.returns(handle, pointer_value(handle));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
    TracedCall call("LoadResource", {{"hModule", object_value(hModule, trace::HandleKind::Module)},
                                     {"hResInfo", pointer_value(hResInfo)}});
    if (!hResInfo)
        return call.returns<HGLOBAL>(nullptr, pointer_value(nullptr));
    // The handle is cast back unchecked, so it must be one FindResourceW gave out.
    const auto* entry = reinterpret_cast<const device::ResourceEntry*>(hResInfo);
    auto* data = const_cast<std::uint8_t*>(entry->data.data());
    return call.returns<HGLOBAL>(data, pointer_value(data));
}

LPVOID LockResource(HGLOBAL hResData) {
    TracedCall call("LockResource", {{"hResData", pointer_value(hResData)}});
    return call.returns(hResData, pointer_value(hResData));
}
