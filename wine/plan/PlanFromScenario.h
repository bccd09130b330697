#pragma once

#include "WorldPlan.h"

#include "Scenario.h"

#include <optional>
#include <string>

namespace world {

// The plan that acts out `scenario` on Win32, or nullopt with `refusal` naming the first
// thing in it that the Wine world cannot have ("<source>: the Wine world cannot have ...").
std::optional<WorldPlan> plan_from_scenario(const emulator::Scenario& scenario,
                                            std::string* refusal);

} // namespace world
