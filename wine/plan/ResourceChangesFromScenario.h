#pragma once

#include "ResourceChanges.h"

#include "Scenario.h"

#include <vector>

namespace world {

// The scenario's [resources] as changes to the Windows program's copy: its bitmaps with the
// bytes the device loads, in the scenario's order, then what it takes out, each resource once.
std::vector<ResourceChange> resource_changes_from_scenario(const emulator::Scenario& scenario);

} // namespace world
