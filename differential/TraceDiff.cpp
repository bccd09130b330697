/*
 * Compares two traces in a fixed order: cut, apply the known rules, rename identifiers, collapse
 * repeats, then align. diff_cut does one such pass on its own copies and returns the reworked
 * traces beside the comparison, whose steps index into those traces and not into the caller's.
 * With a time limit diff_traces runs the pass twice and returns the second result.
 */
#include "TraceDiff.h"

#include "Canonical.h"
#include "Repeats.h"
#include "TimeLimit.h"

#include <algorithm>

namespace differential {

namespace {

TraceDiff diff_cut(Trace device, Trace wine, const KnownDifferences& known,
                   const DiffOptions& options, std::optional<std::uint64_t> wine_limit_ms) {
    TraceDiff diff;
    // The maximum runs over all entries because an early entry can end after later ones have
    // begun.
    for (const Entry& entry : wine.entries)
        diff.wine_last_ms = std::max({diff.wine_last_ms, entry.time_ms, entry.end_ms});
    diff.device = std::move(device);
    diff.wine = std::move(wine);
    if (options.time_limit_ms)
        cut_at_time_limit(diff.device, *options.time_limit_ms);
    if (wine_limit_ms)
        cut_at_time_limit(diff.wine, *wine_limit_ms);
    apply_known_differences(known, diff.device, 0, diff.uses);
    apply_known_differences(known, diff.wine, 1, diff.uses);
    std::set<std::string> unnumbered;
    // uses is empty until the calls above fill it, so this loop has to follow them. An unnumbered
    // rule counts as used once on each side, whether or not its kind occurs.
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
    diff.comparison = compare(diff.device, diff.wine, options.time);
    return diff;
}

} // namespace

TraceDiff diff_traces(Trace device, Trace wine, const KnownDifferences& known,
                      const DiffOptions& options) {
    if (!options.time_limit_ms)
        return diff_cut(std::move(device), std::move(wine), known, options, {});
    // Wine reaches the device's time limit as late as it runs behind: first compared whole,
    // for its lag at the end, then cut there.
    TraceDiff whole = diff_cut(device, wine, known, options, {});
    std::int64_t lag = 0;
    for (const Step& step : whole.comparison.steps) {
        if (step.type == Step::Type::Same)
            lag = lag_ms(whole.device.entries[step.left], whole.wine.entries[step.right]);
    }
    // A limit of 5000 with a lag of 300 cuts Wine at 5300; a lag of -40 counts as 0, so the cut
    // stays at 5000.
    return diff_cut(std::move(device), std::move(wine), known, options,
                    *options.time_limit_ms +
                        static_cast<std::uint64_t>(std::max<std::int64_t>(lag, 0)));
}

} // namespace differential
