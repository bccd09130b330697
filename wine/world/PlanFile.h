#pragma once

#include "WorldPlan.h"

#include <optional>
#include <string>

namespace world {

// Reads and parses the plan at `path`; `error` is "<path>:<line>: what" on failure.
std::optional<WorldPlan> load_plan(const std::wstring& path, std::string* error);

} // namespace world
