/*
 * Erases first, so the loop only strips the outcome of entries that began before the limit; an
 * end_ms equal to the limit counts as still open.
 */
#include "TimeLimit.h"

#include <algorithm>

namespace differential {

void cut_at_time_limit(Trace& trace, std::uint64_t limit_ms) {
    std::erase_if(trace.entries,
                  [limit_ms](const Entry& entry) { return entry.time_ms >= limit_ms; });
    for (Entry& entry : trace.entries) {
        if (entry.returned && entry.end_ms < limit_ms)
            continue;
        entry.returned = false;
        entry.result.reset();
        entry.error.reset();
        entry.out = Value::object();
    }
}

} // namespace differential
