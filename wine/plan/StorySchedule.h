// The plan's acts by their time in the story, as the world on Wine acts them out. The world
// may wake late (a busy machine, an act that took long); then the act comes due late and the
// rest of the story moves later by as much, so that the spacing the plan gives between acts
// is kept: two taps 100 ms apart stay 100 ms apart (not a double click), a key or a press is
// held as long as planned. A backlog is never fired at once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace world {

class StorySchedule {
public:
    using Action = std::function<void()>;

    // Equal times keep the order they came in.
    void at(std::int64_t story_ms, Action action) { m_due.emplace(story_ms, std::move(action)); }

    // The story's time at `now` (ms since the system's start).
    std::int64_t story_time(std::int64_t now) const { return now - m_behind; }
    std::int64_t behind() const { return m_behind; }

    // The next act if it is due at `now`, before the story's `end`; the story then runs
    // behind by as much more as it comes late.
    std::optional<Action> take_due(std::int64_t now, std::int64_t end) {
        std::int64_t story = story_time(now);
        if (m_due.empty() || m_due.begin()->first > story || story >= end)
            return std::nullopt;
        m_behind += story - m_due.begin()->first;
        Action action = std::move(m_due.begin()->second);
        m_due.erase(m_due.begin());
        return action;
    }

    // How long from `now` until the next act or the story's end, whichever comes first.
    std::int64_t wait_from(std::int64_t now, std::int64_t end) const {
        std::int64_t next = m_due.empty() ? end : std::min(m_due.begin()->first, end);
        return std::max<std::int64_t>(next - story_time(now), 0);
    }

private:
    std::multimap<std::int64_t, Action> m_due;
    std::int64_t m_behind = 0;
};

} // namespace world
