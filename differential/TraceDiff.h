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
};

struct DiffOptions {
    DiffOptions(std::uint64_t tolerance = 250, std::optional<std::uint64_t> time_limit = {})
        : tolerance_ms(tolerance), time_limit_ms(time_limit) {}

    std::uint64_t tolerance_ms;
    std::optional<std::uint64_t> time_limit_ms; // the run's end on both sides
};

TraceDiff diff_traces(Trace device, Trace wine, const KnownDifferences& known,
                      const DiffOptions& options);

} // namespace differential
