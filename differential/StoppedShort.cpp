/*
 * Decides whether the end of a comparison shows a Wine run that stalled. stopped_short gathers the
 * steps after the last agreeing one, then gives nullopt at the first sign that Wine went on or
 * that the run was ending anyway. describe words the outcome from the same TraceDiff.
 */
#include "StoppedShort.h"

#include <algorithm>

namespace differential {

std::optional<StoppedShort> stopped_short(const TraceDiff& diff, const TimeCheck& time,
                                          std::optional<std::uint64_t> time_limit_ms) {
    const auto& steps = diff.comparison.steps;
    std::size_t tail = steps.size();
    while (tail > 0 && steps[tail - 1].type != Step::Type::Same)
        --tail;
    StoppedShort stop;
    for (std::size_t s = tail; s < steps.size(); ++s) {
        const Step& step = steps[s];
        // An entry that only Wine has here proves that it was still running.
        if (step.type == Step::Type::OnlyRight)
            return std::nullopt;
        if (step.type == Step::Type::Differs && diff.wine.entries[step.right].returned)
            return std::nullopt;
        // OnlyRight steps have returned above, so left is valid. The old count is 0 just once,
        // which keeps the first entry's time.
        if (stop.device_entries++ == 0)
            stop.device_from_ms = diff.device.entries[step.left].time_ms;
    }
    if (stop.device_entries == 0)
        return std::nullopt;
    if (time_limit_ms && stop.device_from_ms + time.growth_ms >= *time_limit_ms)
        return std::nullopt;
    // Wine went on too, with what the known differences took out or that repeats a loop
    // round: that is a disagreement (such as a key that the system did not see), not a stop.
    std::int64_t lag = 0;
    // With no agreeing pair the lag stays 0. A Wine that was ahead also counts as 0, so the cast
    // below cannot wrap.
    if (tail > 0) {
        const Step& anchor = steps[tail - 1];
        lag = std::max<std::int64_t>(
            lag_ms(diff.device.entries[anchor.left], diff.wine.entries[anchor.right]), 0);
    }
    // With the device going on from 5000 ms, a lag of 200 and a growth of 300, Wine activity at
    // 5500 ms or later rules out a stop.
    if (diff.wine_last_ms >= stop.device_from_ms + static_cast<std::uint64_t>(lag) + time.growth_ms)
        return std::nullopt;
    return stop;
}

std::string describe(const StoppedShort& stop, const TraceDiff& diff) {
    std::string text;
    if (diff.wine.entries.empty()) {
        text = "the Wine side did not get going: its trace has no entries";
    } else {
        const Entry& last = diff.wine.entries.back();
        text = "the Wine side stopped short: its trace ends with wine entry " +
               std::to_string(last.id) + " (" + last.name + ") at " + std::to_string(last.time_ms) +
               " ms" + (last.returned ? "" : ", which never returned");
    }
    return text + ", while the device went on with " + std::to_string(stop.device_entries) +
           " entries from " + std::to_string(stop.device_from_ms) +
           " ms on; a run on Wine that did not get going, not a disagreement";
}

} // namespace differential
