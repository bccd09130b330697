// The whole comparison of a device trace with a wine trace: the known differences taken
// out, the identifiers renamed, the entries aligned.
#pragma once

#include "Comparison.h"
#include "KnownDifferences.h"
#include "Trace.h"

#include <cstdint>
#include <vector>

namespace differential {

struct TraceDiff {
    Trace device;
    Trace wine;
    std::vector<RuleUse> uses;
    Comparison comparison;
};

TraceDiff diff_traces(Trace device, Trace wine, const KnownDifferences& known,
                      std::uint64_t tolerance_ms);

} // namespace differential
