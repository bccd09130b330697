#pragma once

#include "Expectation.h"
#include "ScenarioReader.h"

#include <string>
#include <vector>

namespace emulator {

inline constexpr std::size_t kMostExpectations = 10000;

// The scenario's [[expect]] tables, each checked as strictly as the rest of the file.
std::vector<Expectation> read_expectations(Reader& scenario, const std::string& source);

} // namespace emulator
