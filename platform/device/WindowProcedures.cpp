#include "WindowProcedures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {

namespace {

// A procedure of the program, in the device's form.
struct ProgramProcedure {
    WNDPROC procedure;
    std::int64_t operator()(const device::Message& message) const {
        return procedure(native_from<HWND>(message.window), message.id,
                         static_cast<WPARAM>(message.wparam), static_cast<LPARAM>(message.lparam));
    }
};

// The values standing for the device's procedures lie in the top of the address space,
// where no program code is, on the target as on every host.
constexpr std::uintptr_t kFirstStandIn = UINTPTR_MAX - 0xFFFFF;
constexpr std::uintptr_t kStandInStep = 16;
constexpr std::size_t kStandIns = 0x100000 / kStandInStep;

// The stand-ins handed out on the device the platform runs on now. Forgotten when a device
// is bound: a device made where the last one was cannot be told from it by its address.
// A stand-in called may hand out another as it runs: the procedures stay where they are.
constinit std::vector<std::unique_ptr<device::WindowProcedure>> g_stand_ins;

std::vector<std::unique_ptr<device::WindowProcedure>>& stand_ins() {
    return g_stand_ins;
}

} // namespace

device::WindowProcedure device_procedure(WNDPROC procedure) {
    if (const device::WindowProcedure* device = stood_for(procedure))
        return *device;
    if (!procedure)
        return nullptr;
    return ProgramProcedure{procedure};
}

WNDPROC program_procedure(device::WindowProcedure procedure) {
    if (!procedure)
        return nullptr;
    if (const auto* own = procedure.target<ProgramProcedure>())
        return own->procedure;
    std::vector<std::unique_ptr<device::WindowProcedure>>& table = stand_ins();
    if (table.size() == kStandIns) {
        std::fputs("platform: more window procedures of the device were handed out than there "
                   "are values for them\n",
                   stderr);
        std::abort();
    }
    std::uintptr_t value = kFirstStandIn + table.size() * kStandInStep;
    table.push_back(std::make_unique<device::WindowProcedure>(std::move(procedure)));
    return reinterpret_cast<WNDPROC>(value);
}

const device::WindowProcedure* stood_for(WNDPROC procedure) {
    auto value = reinterpret_cast<std::uintptr_t>(procedure);
    if (value < kFirstStandIn || (value - kFirstStandIn) % kStandInStep != 0)
        return nullptr;
    const std::vector<std::unique_ptr<device::WindowProcedure>>& table = stand_ins();
    std::size_t index = (value - kFirstStandIn) / kStandInStep;
    return index < table.size() ? table[index].get() : nullptr;
}

void forget_stand_ins() {
    stand_ins().clear();
}

} // namespace platform
