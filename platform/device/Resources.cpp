// The system module's resources. A resource handle is the device's entry for it; its loaded
// form is its data.
#include "backend/Resources.h"
#include "DeviceValues.h"

namespace platform::backend {

HRSRC find_resource(HMODULE handle, LPCWSTR name, LPCWSTR type) {
    device::Device& device = current_device();
    const device::Module* module = device.system_module();
    if (!module || module->handle() != value_of(handle)) {
        set_last_error(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Both name and type must be numeric ids. If either is a string pointer the lookup is skipped,
    // since the casts to 16 bits would turn the pointer into an unrelated id.
    const device::ResourceEntry* entry =
        IS_INTRESOURCE(name) && IS_INTRESOURCE(type)
            ? device.find_system_resource(
                  static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(type)),
                  static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(name)))
            : nullptr;
    if (!entry) {
        // The module can only be asked about a numeric type, so a string type gets the general
        // code.
        set_last_error(IS_INTRESOURCE(type)
                           ? module->missing_resource_error(
                                 static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(type)))
                           : ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The handle is the address of the device's entry, and load_resource casts it straight back.
    // The const is dropped only to fit the handle type, so nothing may be written through it.
    return reinterpret_cast<HRSRC>(const_cast<device::ResourceEntry*>(entry));
}

HGLOBAL load_resource(HMODULE, HRSRC resource) {
    if (!resource)
        return nullptr;
    const auto* entry = reinterpret_cast<const device::ResourceEntry*>(resource);
    return const_cast<std::uint8_t*>(entry->data.data());
}

LPVOID lock_resource(HGLOBAL data) {
    return data;
}

} // namespace platform::backend
