// The scenario's faults, answered alike for both back ends.
#include "FaultPoint.h"

#include "backend/Faults.h"

namespace platform {

bool snapshot_fails() {
    return backend::scenario_faults().snapshot_fails;
}

bool first_process_entry_fails() {
    return backend::scenario_faults().first_entry_fails;
}

bool dialog_template_missing() {
    return backend::scenario_faults().dialog_template_missing;
}

bool event_fails(std::u16string_view name) {
    const auto& failing = backend::scenario_faults().events_that_fail;
    return !name.empty() && failing.count(std::u16string(name));
}

} // namespace platform
