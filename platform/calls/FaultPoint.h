// The failures a scenario injects into the platform's calls. Each call's face asks here
// before its back end does the work; each back end answers from the plan it was given.
#pragma once

#include "backend/Faults.h"

#include <cstdint>
#include <string_view>

namespace platform {

// CreateToolhelp32Snapshot fails.
bool snapshot_fails();
// Process32First finds no process.
bool first_process_entry_fails();
// FindResourceW finds no dialog template.
bool dialog_template_missing();
// CreateEventW cannot create or open the event of this name.
bool event_fails(std::u16string_view name);
// A call of a name the scenario's faults list fails, with this argument (a resource id, a
// timer id, a wait's time-out); counts it for the faults it matches.
// Every call with a fault point asks: kept inline.
inline bool call_fails(std::string_view call, std::int64_t argument) {
    return backend::scenario_faults().call_fails(call, argument);
}

} // namespace platform
