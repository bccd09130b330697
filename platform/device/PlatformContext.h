// The device the platform runs on, and the conversions between the platform's handle
// types and the device's 32-bit values.
#pragma once

#include "platform/tracing/LastError.h"

#include "device/Device.h"

#include <windef.h>

namespace platform {

namespace detail {
extern device::Device* g_device;
[[noreturn]] void no_device_bound();
} // namespace detail

inline device::Device& current_device() {
    if (!detail::g_device)
        detail::no_device_bound();
    return *detail::g_device;
}
void bind_device(device::Device* device);

device::Process& current_process();

inline device::Handle to_device_handle(HANDLE handle) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value == static_cast<std::uintptr_t>(-1) || value > 0xFFFFFFFFu)
        return device::kInvalidHandle;
    return static_cast<device::Handle>(value);
}

inline HANDLE to_handle(device::Handle handle) {
    if (handle == device::kInvalidHandle)
        return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(handle));
}

template <typename Native> Native native_from(std::uint32_t value) {
    return reinterpret_cast<Native>(static_cast<std::uintptr_t>(value));
}

} // namespace platform
