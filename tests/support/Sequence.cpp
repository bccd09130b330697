/*
 * Checks a recorded trace against a table of expected entries. A stretch is first cut out by time
 * and its absent names are checked; what remains goes to the ordered comparison, which drops
 * entries of names the table lacks and then pairs the two lists by position. The first difference
 * ends the comparison with a message that shows the whole filtered list.
 */
#include "Sequence.h"

#include "TraceFilter.h"

#include <limits>
#include <set>
#include <sstream>

namespace testing_support {

std::string joined_args(const Recorded& entry) {
    return entry.matched_args;
}

namespace {

std::string describe(const Recorded& entry) {
    std::ostringstream out;
    out << entry.time << " ms " << entry.matched_name << "(" << joined_args(entry)
        << ") = " << entry.result_text;
    return out.str();
}

std::string describe(const Expected& expected) {
    std::ostringstream out;
    if (expected.at)
        out << *expected.at << " ms ";
    out << expected.name << "(" << expected.args.value_or("*")
        << ") = " << expected.result.value_or("*");
    return out.str();
}

bool matches(const Recorded& entry, const Expected& expected) {
    if (entry.matched_name != expected.name)
        return false;
    if (expected.args && !emulator::glob_matches(*expected.args, joined_args(entry)))
        return false;
    // Searching backwards from position 0 can only match at the start, so "TRUE" also accepts
    // "TRUE (lpMsg=...".
    if (expected.result && entry.result_text.rfind(*expected.result, 0) != 0)
        return false;
    return !expected.at || entry.time == *expected.at;
}

} // namespace

::testing::AssertionResult matches_sequence(const std::vector<Recorded>& trace,
                                            const std::vector<Expected>& expected) {
    std::set<std::string> names;
    for (const auto& entry : expected)
        names.insert(entry.name);
    std::vector<const Recorded*> actual;
    for (const auto& entry : trace) {
        if (names.count(entry.matched_name))
            actual.push_back(&entry);
    }
    // The longer length is used so that a missing entry and a surplus one both fail, each shown as
    // "nothing more" on the side that ran out.
    std::size_t count = std::max(actual.size(), expected.size());
    for (std::size_t i = 0; i < count; ++i) {
        bool ok = i < actual.size() && i < expected.size() && matches(*actual[i], expected[i]);
        if (ok)
            continue;
        std::ostringstream out;
        out << "entry " << i << ": expected "
            << (i < expected.size() ? describe(expected[i]) : "nothing more") << "\n  but got "
            << (i < actual.size() ? describe(*actual[i]) : "nothing more")
            << "\nthe recorded sequence:";
        for (const auto* entry : actual)
            out << "\n  " << describe(*entry);
        return ::testing::AssertionFailure() << out.str();
    }
    return ::testing::AssertionSuccess();
}

std::vector<Recorded> between(const std::vector<Recorded>& trace, trace::TimeMs from,
                              trace::TimeMs to) {
    std::vector<Recorded> part;
    for (const auto& entry : trace) {
        if (entry.time >= from && entry.time <= to)
            part.push_back(entry);
    }
    return part;
}

Expected absent(const std::string& name) {
    return {name, std::nullopt, std::nullopt, std::nullopt};
}

::testing::AssertionResult matches_stretch(const std::vector<Recorded>& trace, trace::TimeMs from,
                                           trace::TimeMs to, const std::vector<Expected>& table) {
    std::vector<Expected> sequence;
    for (const auto& entry : table) {
        // A row with only a name means absence here, whereas matches_sequence would take it as one
        // entry with any details. To expect a call in a stretch, give at least its arguments,
        // result or time.
        if (entry.args || entry.result || entry.at) {
            sequence.push_back(entry);
            continue;
        }
        // The search ignores `to`: a case that ends its stretch at 6200 ms still fails on an
        // EndDialog at 6900.
        for (const auto& recorded :
             between(trace, from, std::numeric_limits<trace::TimeMs>::max())) {
            if (recorded.matched_name == entry.name)
                return ::testing::AssertionFailure()
                       << "no " << entry.name << " expected from " << from << " ms, but one at "
                       << recorded.time << " ms";
        }
    }
    return matches_sequence(between(trace, from, to), sequence);
}

} // namespace testing_support
