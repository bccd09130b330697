#include "WindowProcedures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The stand-ins handed out on the device the platform runs on now.
struct StandIns {
    const device::Device* device = nullptr;
    std::vector<device::WindowProcedure> procedures;
};

StandIns& stand_ins() {
    static StandIns table;
    if (table.device != &current_device()) {
        table.device = &current_device();
        table.procedures.clear();
    }
    return table;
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
    StandIns& table = stand_ins();
    if (table.procedures.size() == kStandIns) {
        std::fputs("platform: more window procedures of the device were handed out than there "
                   "are values for them\n",
                   stderr);
        std::abort();
    }
    std::uintptr_t value = kFirstStandIn + table.procedures.size() * kStandInStep;
    table.procedures.push_back(std::move(procedure));
    return reinterpret_cast<WNDPROC>(value);
}

const device::WindowProcedure* stood_for(WNDPROC procedure) {
    auto value = reinterpret_cast<std::uintptr_t>(procedure);
    if (value < kFirstStandIn || (value - kFirstStandIn) % kStandInStep != 0)
        return nullptr;
    StandIns& table = stand_ins();
    std::size_t index = (value - kFirstStandIn) / kStandInStep;
    return index < table.procedures.size() ? &table.procedures[index] : nullptr;
}

} // namespace platform
