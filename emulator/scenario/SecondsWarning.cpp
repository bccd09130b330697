/*
 * Looks for signs that a scenario's times were written in seconds where milliseconds are meant,
 * and returns at most one warning as text, without refusing the scenario. The first test gathers
 * the times from the raw TOML tree, where their places in the file are still known, and judges the
 * largest. Only if that finds nothing does the second test ask whether the parsed scenario's time
 * limit falls within the boot's wait for a key.
 */
#include "SecondsWarning.h"

#include <algorithm>
#include <sstream>

namespace emulator {

namespace {

struct WrittenTime {
    device::TimeMs value = 0;
    toml::source_region place;
};

// Every integer under a key ending in "_ms", in tables and lists of tables at any depth; a
// key's hold is a short time on purpose and is left out.
void collect_times(const toml::node& node, std::vector<WrittenTime>& times) {
    // A value that is neither table nor array matches neither branch, which ends the recursion.
    // That is also how "hold_ms" and a non-integer "_ms" value drop out.
    if (const toml::table* table = node.as_table()) {
        for (const auto& [key, value] : *table) {
            if (value.is_integer() && key.str().ends_with("_ms") && key.str() != "hold_ms")
                times.push_back(
                    {static_cast<device::TimeMs>(value.as_integer()->get()), value.source()});
            else
                collect_times(value, times);
        }
    } else if (const toml::array* array = node.as_array()) {
        for (const toml::node& element : *array)
            collect_times(element, times);
    }
}

std::string place(const Scenario& scenario, const toml::source_region& region) {
    std::ostringstream out;
    out << scenario.source << ':' << region.begin.line << ':' << region.begin.column << ": ";
    return out.str();
}

// True if the boot's wait may be cut short, so that a low time limit proves nothing. A press
// exactly at time_limit comes too late to count; any fault on WaitForSingleObject counts, whatever
// its other settings.
bool boot_wait_ends_early(const Scenario& scenario) {
    const KeypadSetup& keypad = scenario.keypad;
    bool key_in_time =
        keypad.initially_set ||
        std::any_of(keypad.presses.begin(), keypad.presses.end(),
                    [&](const KeyPress& press) { return press.at < scenario.time_limit; });
    bool wait_fails = scenario.faults.events_that_fail.count(u"__QZ_KEYPAD_EVENT__") ||
                      std::any_of(scenario.faults.calls.begin(), scenario.faults.calls.end(),
                                  [](const device::CallFault& fault) {
                                      return fault.call == "WaitForSingleObject";
                                  });
    return key_in_time || wait_fails;
}

} // namespace

std::vector<std::string> seconds_warnings(const toml::table& root, const Scenario& scenario) {
    std::vector<WrittenTime> times;
    collect_times(root, times);
    auto largest = std::max_element(times.begin(), times.end(),
                                    [](const auto& a, const auto& b) { return a.value < b.value; });
    // If the largest is under the threshold, all are. The end() test covers a scenario without
    // times, and a largest of 0 gives no hint of a unit. The conversion is made by appending zeros
    // as text: 30 becomes "30 s is 30000".
    if (largest != times.end() && largest->value > 0 && largest->value < kSecondsLikeTimes)
        return {place(scenario, largest->place) + "every time in the scenario is under " +
                std::to_string(kSecondsLikeTimes) + " ms, the largest " +
                std::to_string(largest->value) +
                " ms; times are in milliseconds: were they written in seconds? (" +
                std::to_string(largest->value) + " s is " + std::to_string(largest->value) +
                "000)"};
    // Only a limit written in the file is judged, since the warning needs a place to point at.
    const toml::node* limit = root.get("time_limit_ms");
    if (limit && scenario.time_limit < kBootKeyWait && !boot_wait_ends_early(scenario))
        return {place(scenario, limit->source()) + "\"time_limit_ms\" ends the run at " +
                std::to_string(scenario.time_limit) + " ms, within the boot's " +
                std::to_string(kBootKeyWait) +
                " ms wait for a key, and no key comes before it: the supervisor starts no "
                "program; times are in milliseconds (" +
                std::to_string(scenario.time_limit) + " s is " +
                std::to_string(scenario.time_limit) + "000)"};
    return {};
}

} // namespace emulator
