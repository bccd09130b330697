// The scenario's faults, as the device holds them.
#include "FaultPoint.h"
#include "PlatformContext.h"

namespace platform {

bool snapshot_fails() {
    return current_device().faults().snapshot_fails;
}

bool first_process_entry_fails() {
    return current_device().faults().first_entry_fails;
}

bool dialog_template_missing() {
    return current_device().faults().dialog_template_missing;
}

// An empty name is answered with false before the set is consulted. Otherwise the view is copied
// into an owning string for the lookup, and a count above zero becomes true.
bool event_fails(std::u16string_view name) {
    const auto& failing = current_device().faults().events_that_fail;
    return !name.empty() && failing.count(std::u16string(name));
}

bool call_fails(std::string_view call, std::int64_t argument) {
    return current_device().faults().call_fails(call, argument);
}

} // namespace platform
