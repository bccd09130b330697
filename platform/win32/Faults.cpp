// The scenario's faults on Windows. The world that runs the supervisor on Windows names its
// plan in TRELVANE_WORLD_PLAN; the plan's fault lines make this program's calls fail as the
// scenario's faults make the device's. Run without a plan, no call is made to fail.
#include "backend/Faults.h"
#include "ProgramFaults.h"
#include "native/Kernel.h"

#include "WorldPlan.h"
#include "device/Faults.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The scenario's faults as this program keeps them: the calls' faults as the device holds
// them, and the programs' by device path.
struct KnownFaults {
    device::Faults calls;
    std::vector<std::pair<std::u16string, world::ProgramFault>> programs;
};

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

KnownFaults read_faults() {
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
    KnownFaults faults{faults_of(plan->faults), {}};
    for (const world::PlanProgramFault& program : plan->faults.programs)
        faults.programs.emplace_back(win32native::to_utf16(program.path), program.fault);
    return faults;
}

KnownFaults& plan_faults() {
    static KnownFaults faults = read_faults();
    return faults;
}

// Device paths compare without regard to (ASCII) case, as the device compares them.
bool same_path(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    auto lower = [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool has_fault(std::u16string_view device_path, world::ProgramFault fault) {
    for (const auto& [path, planned] : plan_faults().programs)
        if (planned == fault && same_path(path, device_path))
            return true;
    return false;
}

// The device's root is the root of this program's drive, where the world installs the
// programs: D:\SDMMC\A.exe is the device's \SDMMC\A.exe.
bool image_has_fault(std::u16string_view image_path, world::ProgramFault fault) {
    static const std::u16string drive = [] {
        std::u16string own = win32native::own_image_path();
        return own.size() >= 2 && own[1] == u':' ? own.substr(0, 2) : std::u16string();
    }();
    if (drive.empty() || image_path.size() <= drive.size() ||
        !same_path(image_path.substr(0, drive.size()), drive))
        return false;
    return has_fault(image_path.substr(drive.size()), fault);
}

} // namespace

namespace backend {

device::Faults& scenario_faults() {
    return plan_faults().calls;
}

bool program_fails_to_start(std::u16string_view image_name) {
    return has_fault(image_name, world::ProgramFault::FailsToStart);
}

bool program_cannot_be_opened(std::u16string_view image_path) {
    return image_has_fault(image_path, world::ProgramFault::CannotBeOpened);
}

bool program_refuses_termination(std::u16string_view image_path) {
    return image_has_fault(image_path, world::ProgramFault::RefusesTermination);
}

} // namespace backend

} // namespace platform
