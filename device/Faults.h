#pragma once

#include <set>
#include <string>

namespace device {

// Platform failures injected on purpose. Per-program faults live in Program.
struct Faults {
    bool snapshot_fails = false;
    bool first_entry_fails = false;
    bool dialog_template_missing = false;
    // Names of events that CreateEventW cannot create or open.
    std::set<std::u16string> events_that_fail;
};

} // namespace device
