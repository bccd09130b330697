#pragma once

#include "Scenario.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace emulator {

struct ScenarioError {
    std::string message; // "file:line:column: what is wrong"
};

// Reads a scenario written in TOML. Every key is checked: unknown keys, wrong types and
// impossible values are errors that name the place.
std::optional<Scenario> parse_scenario(std::string_view text, std::string source_name,
                                       ScenarioError* error);
// A scenario file is read only when it is a regular file of at most this size (an hour's
// recorded session is some hundred KiB): a FIFO, a device or a larger file is refused before
// it is read.
inline constexpr std::uintmax_t kMostScenarioBytes = 16u << 20;
// With `text_read`, the file's text as it was read, for a scenario that was loaded.
std::optional<Scenario> load_scenario_file(const std::string& path, ScenarioError* error,
                                           std::string* text_read = nullptr);

// The scenario a run uses when none is given.
std::string_view default_scenario_text();
inline constexpr const char* kDefaultScenarioName = "<built-in default>";

} // namespace emulator
