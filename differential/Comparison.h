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
    std::size_t first_step = 0;     // into the steps
    std::size_t step_count = 1;     // an entry of one side with those nested in it
    std::int64_t lag_before_ms = 0; // a time disagreement's: Wine's lag at the anchor before
};

// How far Wine's times may stray from the device's. Wine runs in real time and falls behind
// the device's virtual time on a busy machine, by more as the run goes on; its lag (its
// time less the device's, both counted from the system's start) may grow from one agreeing
// pair to the next by at most `growth_ms`, and Wine may be ahead by at most `ahead_ms`,
// as real waits and timers do not end early.
struct TimeCheck {
    std::uint64_t growth_ms = 250;
    std::uint64_t ahead_ms = 100;
};

struct Comparison {
    std::vector<Step> steps;
    std::vector<Disagreement> disagreements;
};

// Aligns the two traces' entries, which have been filtered and renamed, and finds their
// disagreements: each entry of one side only (with the entries nested in it), each pair that
// differs, and each agreeing pair where the right side's lag grows by more than the check
// allows since the pair before, or where the right side gets ahead (once as it gets there).
Comparison compare(const Trace& left, const Trace& right, const TimeCheck& time);

// The right side's lag behind the left at an agreeing pair.
std::int64_t lag_ms(const Entry& left, const Entry& right);

} // namespace differential
