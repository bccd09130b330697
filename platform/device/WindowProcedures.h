// Window procedures as the program holds them. Its own are functions; the procedures of the
// device's predefined classes have no address, so the program is given a value standing for
// one, which only CallWindowProcW calls, as the platform does for procedures it cannot hand
// out as they are.
#pragma once

#include "PlatformContext.h"

#include <winuser.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

namespace detail {

// The values standing for the device's procedures lie in the top of the address space,
// where no program code is, on the target as on every host.
inline constexpr std::uintptr_t kFirstStandIn = UINTPTR_MAX - 0xFFFFF;
inline constexpr std::uintptr_t kStandInStep = 16;
inline constexpr std::size_t kStandIns = 0x100000 / kStandInStep;

// The stand-ins handed out on the device the platform runs on now. Forgotten when a device
// is bound: a device made where the last one was cannot be told from it by its address.
// A stand-in called may hand out another as it runs: the procedures stay where they are.
extern std::vector<std::unique_ptr<device::WindowProcedure>> g_stand_ins;

} // namespace detail

device::WindowProcedure device_procedure(WNDPROC procedure);
WNDPROC program_procedure(device::WindowProcedure procedure);

// The device's procedure a value stands for, or nothing when it is a function of the program.
// Asked at every call of a procedure the program holds.
inline const device::WindowProcedure* stood_for(WNDPROC procedure) {
    auto value = reinterpret_cast<std::uintptr_t>(procedure);
    if (value < detail::kFirstStandIn ||
        (value - detail::kFirstStandIn) % detail::kStandInStep != 0)
        return nullptr;
    std::size_t index = (value - detail::kFirstStandIn) / detail::kStandInStep;
    return index < detail::g_stand_ins.size() ? detail::g_stand_ins[index].get() : nullptr;
}
// Forgets the values handed out on the device bound before: each device's run numbers its
// stand-ins from the first, whatever ran in this process before it.
void forget_stand_ins();

} // namespace platform
