#pragma once

#include "LiveInput.h"

#include <optional>
#include <string>
#include <vector>

namespace emulator {

// The scenario that was run with the user's input added as its own entries
// ([[keypad.press]], [[key]], [[tap]]), which replays the same run in virtual time.
// `ended_at` is when the user ended the run, if they did before the scenario's time limit.
// Null, with the reason in `error`, when the scenario's text cannot be read back.
std::optional<std::string> recorded_scenario(std::string_view scenario_text,
                                             const std::string& source,
                                             const std::vector<RecordedInput>& input,
                                             std::optional<device::TimeMs> ended_at,
                                             std::string* error);

} // namespace emulator
