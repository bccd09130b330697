// Rounds that repeat unchanged, compared once: how many rounds of a poll fall between two
// events depends on real time on one side, and on nothing on the other.
#pragma once

#include "KnownDifferences.h"
#include "Trace.h"

namespace differential {

// Among the children of each entry (and the entries at the top), a round runs from an
// entry that a [[repeat]] rule names to the next one; a round equal to the one before it,
// nested entries included, is removed, and so is a round that the end of the run cut short
// (it holds an entry that did not return). Runs after the identifiers are renamed.
void collapse_repeats(const KnownDifferences& known, Trace& trace, int side,
                      std::vector<RuleUse>& uses);

} // namespace differential
