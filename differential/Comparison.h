// The comparison of two traces, entry by entry once aligned: which entries the two sides
// share, and each disagreement between them.
#pragma once

#include "Trace.h"

#include <cstdint>
#include <vector>

namespace differential {

// One step along both traces: an entry of each side that agree (Same), an entry of each side
// of the same kind, depth and name that do not (Differs), or an entry of one side only.
struct Step {
    enum class Type { Same, Differs, OnlyLeft, OnlyRight };
    Type type;
    std::size_t left = 0; // index into the left entries, where the step has one
    std::size_t right = 0;
};

struct Disagreement {
    enum class Type { OnlyLeft, OnlyRight, Differs, Time };
    Type type;
    std::size_t first_step = 0; // into the steps
    std::size_t step_count = 1; // an entry of one side with those nested in it
};

struct Comparison {
    std::vector<Step> steps;
    std::vector<Disagreement> disagreements;
};

// Aligns the two traces' entries, which have been filtered and renamed, and finds their
// disagreements: each entry of one side only (with the entries nested in it), each pair that
// differs, and each agreeing pair whose beginnings lie more than `tolerance_ms` apart.
Comparison compare(const Trace& left, const Trace& right, std::uint64_t tolerance_ms);

} // namespace differential
