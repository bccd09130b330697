// Which entries the timeline shows: by kind, by name and by time, as tracing tools filter.
#pragma once

#include "trace/Trace.h"

#include <optional>
#include <string>
#include <vector>

namespace emulator {

struct TraceFilter {
    bool quiet = false;                  // the story only
    std::vector<trace::TraceKind> kinds; // empty: every kind
    std::vector<std::string> calls;      // globs on the names of calls and messages; empty: all
    std::vector<std::string> excluded;   // globs on names of any kind
    std::optional<trace::TimeMs> from;
    std::optional<trace::TimeMs> to;

    bool shows(const trace::TraceEntry& entry) const;
};

// '*' stands for any run of characters, '?' for one.
bool glob_matches(std::string_view pattern, std::string_view text);

// Whether an entry belongs to the story of a run: what the world did, what the system
// printed, and the calls and messages that change something, without the message loop's
// plumbing, the painting and the lookups.
bool tells_the_story(const trace::TraceEntry& entry);

} // namespace emulator
