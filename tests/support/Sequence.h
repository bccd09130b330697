#pragma once

#include "TraceRecorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// One expected entry of a sequence table. Unset fields match anything; the arguments are a
// glob, as the timeline's filters take them ('*' any text, '?' one character); the result matches
// by its beginning, so details such as fresh handle values can be left out.
struct Expected {
    std::string name;
    std::optional<std::string> args;
    std::optional<std::string> result;
    std::optional<trace::TimeMs> at;
};

// Compares, in order, the trace entries whose names appear in the table with the table.
// Entries of other names are not looked at, so a table states exactly the calls it names.
::testing::AssertionResult matches_sequence(const std::vector<Recorded>& trace,
                                            const std::vector<Expected>& expected);

std::string joined_args(const Recorded& entry);

// No entry of that name from the stretch's start on, as an entry of a stretch's table.
Expected absent(const std::string& name);

// The entries of the table with arguments, result or time match, in order, the entries
// that began in [from, to]; for those with only a name there is no entry of that name from
// `from` to the end of the trace.
::testing::AssertionResult matches_stretch(const std::vector<Recorded>& trace, trace::TimeMs from,
                                           trace::TimeMs to, const std::vector<Expected>& table);

// The entries that began in [from, to].
std::vector<Recorded> between(const std::vector<Recorded>& trace, trace::TimeMs from,
                              trace::TimeMs to);

} // namespace testing_support
