// trelvane-wine-plan [SCENARIO] PLAN: the plan of the Win32 world that acts out a scenario.
#include "AtomicFile.h"
#include "PlanFromScenario.h"
#include "RealTimeMargins.h"

#include "ScenarioParser.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitWriteFailed = 1;
constexpr int kExitBadInput = 2;

const char* const kUsage =
    "Usage: trelvane-wine-plan [SCENARIO] PLAN\n"
    "\n"
    "Writes the plan of the Win32 world that acts out SCENARIO (a TOML file; the built-in\n"
    "default scenario when only PLAN is given) for World.exe and the stand-in programs on\n"
    "Wine. A scenario that asks for something the Wine world cannot have is refused by name,\n"
    "and nothing is written. An act so close to one of the system's boundaries (the end of\n"
    "the boot's wait for a key, the keypad's poll, the double-click time) that on Wine, in\n"
    "real time, it may fall on the other side is warned of by name, with the margin it needs.\n"
    "\n"
    "Exit status: 0 written, 1 the plan could not be written, 2 bad arguments or scenario.\n";

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return kExitWritten;
        }
        if (argument.size() > 1 && argument[0] == '-') {
            std::cerr << "trelvane-wine-plan: unknown option " << argument << "\n" << kUsage;
            return kExitBadInput;
        }
    }
    if (arguments.empty() || arguments.size() > 2) {
        std::cerr << "trelvane-wine-plan: "
                  << (arguments.empty() ? "no PLAN to write" : "too many arguments") << "\n"
                  << kUsage;
        return kExitBadInput;
    }
    emulator::ScenarioError error;
    std::optional<emulator::Scenario> scenario =
        arguments.size() == 2 ? emulator::load_scenario_file(arguments[0], &error)
                              : emulator::parse_scenario(emulator::default_scenario_text(),
                                                         emulator::kDefaultScenarioName, &error);
    if (!scenario) {
        std::cerr << "trelvane-wine-plan: " << error.message << "\n";
        return kExitBadInput;
    }
    std::string refusal;
    std::optional<world::WorldPlan> plan = world::plan_from_scenario(*scenario, &refusal);
    if (!plan) {
        std::cerr << "trelvane-wine-plan: " << refusal << "\n";
        return kExitBadInput;
    }
    for (const std::string& warning : world::real_time_margin_warnings(*plan))
        std::cerr << "trelvane-wine-plan: warning: " << warning << "\n";
    std::string write_error;
    if (!world::write_file_atomically(arguments.back(), world::format_plan(*plan), &write_error)) {
        std::cerr << "trelvane-wine-plan: " << write_error << "\n";
        return kExitWriteFailed;
    }
    return kExitWritten;
}
