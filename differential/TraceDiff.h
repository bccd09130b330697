// The whole comparison of a device trace with a wine trace: the known differences taken
// out, the identifiers renamed, the entries aligned.
#pragma once

#include "Comparison.h"
#include "KnownDifferences.h"
#include "Trace.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace differential {

struct TraceDiff {
    Trace device;
    Trace wine;
    std::vector<RuleUse> uses;
    Comparison comparison;
    std::uint64_t wine_last_ms = 0; // when Wine's trace last saw something, before any cut
};

struct DiffOptions {
    DiffOptions(std::uint64_t growth = 250, std::optional<std::uint64_t> time_limit = {})
        : time{growth}, time_limit_ms(time_limit) {}

    TimeCheck time;
    // The run's end: the device's trace is cut there, Wine's where it reached the same point,
    // at the time limit plus its lag at the last agreeing pair before it.
    std::optional<std::uint64_t> time_limit_ms;
};

TraceDiff diff_traces(Trace device, Trace wine, const KnownDifferences& known,
                      const DiffOptions& options);

} // namespace differential
