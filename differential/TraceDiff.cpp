#include "TraceDiff.h"

#include "Canonical.h"

namespace differential {

TraceDiff diff_traces(Trace device, Trace wine, const KnownDifferences& known,
                      std::uint64_t tolerance_ms) {
    TraceDiff diff;
    diff.device = std::move(device);
    diff.wine = std::move(wine);
    apply_known_differences(known, diff.device, 0, diff.uses);
    apply_known_differences(known, diff.wine, 1, diff.uses);
    rename_identifiers(diff.device);
    rename_identifiers(diff.wine);
    diff.comparison = compare(diff.device, diff.wine, tolerance_ms);
    return diff;
}

} // namespace differential
