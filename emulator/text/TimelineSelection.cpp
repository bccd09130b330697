#include "TimelineSelection.h"

namespace emulator {

TimelineSelection::TimelineSelection(TraceFilter filter)
    : m_filter(std::move(filter)), m_follows_nesting(!m_filter.filter().inside.empty()) {}

TimelineSelection::Place TimelineSelection::place_of(const trace::TraceEntry& entry) const {
    if (m_filter.filter().names_enclosing(entry))
        return Place::Enclosing;
    // What an entry began inside is the innermost entry open then, announced by that time.
    bool in_one = !m_open.empty() && m_open.back().id == entry.parent &&
                  m_open.back().place != Place::Outside;
    return in_one ? Place::Inside : Place::Outside;
}

bool TimelineSelection::shows(const trace::TraceEntry& entry, Place place) {
    switch (place) {
    case Place::Outside:
        return false;
    case Place::Enclosing:
        // Shown as the heading of what happened inside it, whatever the other filters
        // say of its kind and name.
        return m_filter.filter().shows_time(entry.time);
    case Place::Inside:
        return m_filter.shows(entry);
    }
    return false;
}

bool TimelineSelection::shows_begun_inside(const trace::TraceEntry& entry) {
    Place place = place_of(entry);
    m_open.push_back({entry.id, place});
    return shows(entry, place);
}

bool TimelineSelection::shows_finished_inside(const trace::TraceEntry& entry) {
    if (entry.announced && !m_open.empty() && m_open.back().id == entry.id) {
        Place place = m_open.back().place;
        m_open.pop_back();
        return shows(entry, place);
    }
    return shows(entry, place_of(entry));
}

} // namespace emulator
