// The comparison as text: a summary line, then each disagreement as a hunk with the
// agreeing entries just before it.
#pragma once

#include "Comparison.h"
#include "KnownDifferences.h"
#include "Trace.h"

#include <ostream>
#include <string>
#include <vector>

namespace differential {

struct ReportOptions {
    TimeCheck time;
    std::size_t max_hunks = 50;
};

// An entry on one line: name(args) -> result, out ..., error N.
std::string render_entry(const Entry& entry);

void write_report(std::ostream& out, const Trace& device, const Trace& wine,
                  const Comparison& comparison, const std::vector<RuleUse>& uses,
                  const ReportOptions& options);

} // namespace differential
