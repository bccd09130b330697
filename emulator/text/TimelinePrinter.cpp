/*
 * Writes shown trace entries as indented timeline lines. m_open holds those begun and not yet
 * finished, and its size gives the indent. When not live, m_pending points at the last one begun:
 * if its end comes next, both share one line; if another shown entry comes first, it is printed
 * with "..." and its end later gets a "<-" line.
 */
#include "TimelinePrinter.h"

#include "EntryText.h"

namespace emulator {

namespace {

constexpr std::size_t kIndent = 2;

} // namespace

TimelinePrinter::TimelinePrinter(OutputStream& out, TraceFilter filter, ValueText values, bool live)
    : m_out(out), m_selection(std::move(filter)), m_values(std::move(values)), m_live(live) {}

void TimelinePrinter::append_head(std::string& line, trace::TimeMs time, std::size_t depth) const {
    append_entry_time(line, time);
    line.append(depth * kIndent, ' ');
}

void TimelinePrinter::emit(std::string& line) {
    line += '\n';
    m_out.write(line);
    if (m_live)
        m_out.flush();
}

void TimelinePrinter::print_pending() {
    if (!m_pending)
        return;
    m_line.clear();
    // The pending entry is itself the last in m_open, so its depth is one less than the size.
    append_head(m_line, m_pending->time, m_open.size() - 1);
    append_call_head(m_line, *m_pending, m_values);
    m_line += " ...";
    m_pending = nullptr;
    emit(m_line);
}

void TimelinePrinter::begun(const trace::TraceEntry& entry) {
    if (!m_selection.shows_begun(entry))
        return;
    // Must come before the push below, or the held-back entry would be indented as if it stood
    // inside the new one.
    print_pending();
    m_open.push_back(entry.id);
    if (!m_live) {
        m_pending = &entry;
        return;
    }
    m_line.clear();
    append_head(m_line, entry.time, m_open.size() - 1);
    append_call_head(m_line, entry, m_values);
    m_line += " ...";
    emit(m_line);
}

void TimelinePrinter::finished(const trace::TraceEntry& entry) {
    if (!m_selection.shows_finished(entry))
        return;
    bool ends_pending = m_pending && m_pending->id == entry.id;
    if (!ends_pending)
        print_pending();
    m_pending = nullptr;
    // Popped before printing, so the size of m_open is then the entry's own depth and its end
    // lines up with its beginning. An entry that was not announced is not on the stack and is
    // printed at the present depth.
    bool was_open = entry.announced && !m_open.empty() && m_open.back() == entry.id;
    if (was_open)
        m_open.pop_back();
    m_line.clear();
    if (was_open && !ends_pending) {
        // The end of an entry whose beginning was printed, with what happened inside it.
        append_head(m_line, entry.end, m_open.size());
        m_line += "<- ";
        m_line += entry.name;
        append_outcome(m_line, entry, m_values);
    } else {
        append_head(m_line, entry.time, m_open.size());
        append_entry(m_line, entry, m_values);
    }
    // The shared line starts with the begin time, so the end is added when it differs: a call from
    // 100 to 250 ms gets "[returned at 250 ms]".
    if (ends_pending && entry.end != entry.time) {
        m_line += "  [returned at ";
        append_number(m_line, entry.end);
        m_line += " ms]";
    }
    emit(m_line);
}

void TimelinePrinter::flush() {
    print_pending();
    m_out.flush();
}

} // namespace emulator
