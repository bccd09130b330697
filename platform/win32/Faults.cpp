// The scenario's faults on Windows. The world that runs the supervisor on Windows names its
// plan in TRELVANE_WORLD_PLAN; the plan's fault lines make this program's calls fail as the
// scenario's faults make the device's. Run without a plan, no call is made to fail.
#include "backend/Faults.h"
#include "native/Kernel.h"

#include "WorldPlan.h"
#include "device/Faults.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

device::Faults faults_of(const world::PlanFaults& planned) {
    device::Faults faults;
    faults.snapshot_fails = planned.snapshot_fails;
    faults.first_entry_fails = planned.first_entry_fails;
    faults.dialog_template_missing = planned.dialog_template_missing;
    for (const std::string& event : planned.events_that_fail)
        faults.events_that_fail.insert(win32native::to_utf16(event));
    for (const world::PlanCallFault& call : planned.calls) {
        device::CallFault fault{call.call, std::nullopt, call.occurrence};
        if (call.argument)
            fault.argument = *call.argument;
        faults.calls.push_back(std::move(fault));
    }
    return faults;
}

// The world has read the plan before it started this program, so a plan that cannot be read
// here is a broken installation: the program stops rather than run without its faults.
[[noreturn]] void plan_unusable(const char* path, const std::string& why) {
    std::fprintf(stderr, "Trelvane: TRELVANE_WORLD_PLAN: %s: %s\n", path, why.c_str());
    std::exit(3);
}

device::Faults read_faults() {
    const char* path = std::getenv("TRELVANE_WORLD_PLAN");
    if (!path || !*path)
        return {};
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        plan_unusable(path, "cannot open the plan");
    std::string text;
    char buffer[16384];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    world::PlanError error;
    std::optional<world::WorldPlan> plan = world::parse_plan(text, &error);
    if (!plan)
        plan_unusable(path, std::to_string(error.line) + ": " + error.what);
    return faults_of(plan->faults);
}

} // namespace

namespace backend {

device::Faults& scenario_faults() {
    static device::Faults faults = read_faults();
    return faults;
}

} // namespace backend

} // namespace platform
