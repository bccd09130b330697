/*
 * Turns the scenario's resource replacements and removals into one list of changes, replacements
 * first, where a change without data stands for a removal.
 */
#include "ResourceChangesFromScenario.h"

#include <algorithm>

namespace world {

std::vector<ResourceChange> resource_changes_from_scenario(const emulator::Scenario& scenario) {
    std::vector<ResourceChange> changes;
    for (const device::ResourceReplacement& replaced : scenario.resources.replaced)
        changes.push_back({replaced.key.type, replaced.key.id, replaced.data});
    for (const device::ResourceKey& removed : scenario.resources.removed) {
        // Searches replacements and earlier removals alike, so a resource both replaced and
        // removed keeps its replacement.
        bool listed = std::any_of(changes.begin(), changes.end(), [&](const ResourceChange& c) {
            return c.type == removed.type && c.id == removed.id;
        });
        if (!listed)
            changes.push_back({removed.type, removed.id, std::nullopt});
    }
    return changes;
}

} // namespace world
