// Which entries the timeline shows, as they come. The filter judges most entries on their
// own; its `inside` also asks what an entry stands in, so the selection follows the nesting
// of the entries as the trace announces them.
#pragma once

#include "TraceFilter.h"

#include "trace/Trace.h"

#include <cstdint>
#include <vector>

namespace emulator {

class TimelineSelection {
public:
    explicit TimelineSelection(TraceFilter filter);

    // Every entry's beginning and end must come here, shown or not; an entry gets the
    // same answer at its end as at its beginning.
    bool shows_begun(const trace::TraceEntry& entry) {
        return m_follows_nesting ? shows_begun_inside(entry) : m_filter.shows(entry);
    }
    bool shows_finished(const trace::TraceEntry& entry) {
        return m_follows_nesting ? shows_finished_inside(entry) : m_filter.shows(entry);
    }

private:
    enum class Place : std::uint8_t {
        Outside,   // in no entry that `inside` names
        Enclosing, // named by `inside` itself
        Inside,    // within one that is
    };
    struct Open {
        trace::EntryId id;
        Place place;
    };

    Place place_of(const trace::TraceEntry& entry) const;
    bool shows(const trace::TraceEntry& entry, Place place);
    bool shows_begun_inside(const trace::TraceEntry& entry);
    bool shows_finished_inside(const trace::TraceEntry& entry);

    NameVerdicts m_filter;
    bool m_follows_nesting; // for `inside`
    // The announced entries still open, outermost first; followed only for `inside`.
    std::vector<Open> m_open;
};

} // namespace emulator
