/*
 * Converts window procedures between the program's function pointers and the device's callable
 * objects, so that one passed across and back comes out as it went in. A program function is
 * wrapped in ProgramProcedure and recognised later by that type. A device procedure is stored in a
 * table, and its position there is encoded in the value given to the program. forget_stand_ins
 * empties the table, after which earlier values no longer stand for anything.
 */
#include "WindowProcedures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {

constinit std::vector<std::unique_ptr<device::WindowProcedure>> detail::g_stand_ins;

namespace {

// A procedure of the program, in the device's form.
struct ProgramProcedure {
    WNDPROC procedure;
    std::int64_t operator()(const device::Message& message) const {
        return procedure(native_from<HWND>(message.window), message.id,
                         static_cast<WPARAM>(message.wparam), static_cast<LPARAM>(message.lparam));
    }
};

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
    std::vector<std::unique_ptr<device::WindowProcedure>>& table = detail::g_stand_ins;
    if (table.size() == detail::kStandIns) {
        std::fputs("platform: more window procedures of the device were handed out than there "
                   "are values for them\n",
                   stderr);
        std::abort();
    }
    // With two procedures already stored, the next one gets kFirstStandIn + 2 * 16, and stood_for
    // divides back to index 2. The value must be computed before push_back, which changes the
    // size. Nothing looks for duplicates, so handing out the same procedure twice uses two places.
    std::uintptr_t value = detail::kFirstStandIn + table.size() * detail::kStandInStep;
    table.push_back(std::make_unique<device::WindowProcedure>(std::move(procedure)));
    return reinterpret_cast<WNDPROC>(value);
}

void forget_stand_ins() {
    detail::g_stand_ins.clear();
}

} // namespace platform
