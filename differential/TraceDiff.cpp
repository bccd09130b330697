#include "TraceDiff.h"

#include "Canonical.h"
#include "Repeats.h"
#include "TimeLimit.h"

namespace differential {

TraceDiff diff_traces(Trace device, Trace wine, const KnownDifferences& known,
                      const DiffOptions& options) {
    TraceDiff diff;
    diff.device = std::move(device);
    diff.wine = std::move(wine);
    if (options.time_limit_ms) {
        cut_at_time_limit(diff.device, *options.time_limit_ms);
        cut_at_time_limit(diff.wine, *options.time_limit_ms);
    }
    apply_known_differences(known, diff.device, 0, diff.uses);
    apply_known_differences(known, diff.wine, 1, diff.uses);
    std::set<std::string> unnumbered;
    for (std::size_t i = 0; i < known.rules.size(); ++i) {
        if (known.rules[i].unnumbered) {
            unnumbered.insert(known.rules[i].unnumbered->kind);
            ++diff.uses[i].count[0];
            ++diff.uses[i].count[1];
        }
    }
    rename_identifiers(diff.device, unnumbered);
    rename_identifiers(diff.wine, unnumbered);
    collapse_repeats(known, diff.device, 0, diff.uses);
    collapse_repeats(known, diff.wine, 1, diff.uses);
    diff.comparison = compare(diff.device, diff.wine, options.tolerance_ms);
    return diff;
}

} // namespace differential
