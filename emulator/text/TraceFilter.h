// Which entries the timeline shows: by kind, by name, by time and by what they happen in, as
// tracing tools filter.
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
    // Globs on the names of calls and messages: only what happens within them is shown
    // (with the filters above), and they themselves; empty: everything. Whether an entry
    // stands within one is known from the nesting (see TimelineSelection).
    std::vector<std::string> inside;

    // Whether an entry passes the filters that judge it on its own: all but `inside`.
    bool shows(const trace::TraceEntry& entry) const;
    bool within_time(const trace::TraceEntry& entry) const;
    // Whether `inside` names the entry.
    bool names_enclosing(const trace::TraceEntry& entry) const;
};

// '*' stands for any run of characters, '?' for one.
bool glob_matches(std::string_view pattern, std::string_view text);

// Whether an entry belongs to the story of a run: what the world did, what the system
// printed, and the calls and messages that change something, without the message loop's
// plumbing, the painting and the lookups.
bool tells_the_story(const trace::TraceEntry& entry);

} // namespace emulator
