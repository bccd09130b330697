// trelvane-wine-plan [--resources CHANGES] [SCENARIO] PLAN: the plan of the Win32 world that
// acts out a scenario.
#include "AtomicFile.h"
#include "PlanFromScenario.h"
#include "RealTimeMargins.h"
#include "ResourceChangesFromScenario.h"

#include "ScenarioParser.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// These statuses are what kUsage promises to whoever starts the program, so a changed number has
// to be changed in that text too.
constexpr int kExitWritten = 0;
constexpr int kExitWriteFailed = 1;
constexpr int kExitBadInput = 2;

const char* const kUsage =
    "Usage: trelvane-wine-plan [--resources CHANGES] [SCENARIO] PLAN\n"
    "\n"
    "Writes the plan of the Win32 world that acts out SCENARIO (a TOML file; the built-in\n"
    "default scenario when only PLAN is given) for World.exe and the stand-in programs on\n"
    "Wine. A scenario that asks for something the Wine world cannot have is refused by name,\n"
    "and nothing is written. An act so close to one of the system's boundaries (the end of\n"
    "the boot's wait for a key, the keypad's poll, the double-click time) that on Wine, in\n"
    "real time, it may fall on the other side is warned of by name, with the margin it needs.\n"
    "\n"
    "  --resources CHANGES  also write the scenario's changes to the Windows program's\n"
    "                       resources, for ResourceEditor.exe (a list without changes when\n"
    "                       it has no [resources]); a scenario with [resources] needs it\n"
    "\n"
    "Exit status: 0 written, 1 the plan or the changes could not be written, 2 bad\n"
    "arguments or scenario.\n";

} // namespace

// Each check that can refuse the input returns 2 before the first call of write_file_atomically.
// Only then are the changes written and, last of all, the plan.
int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    std::optional<std::string> changes_path;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // Arguments are handled from left to right: help ends the run with status 0 whatever
        // follows it, but a mistake further left has already returned 2.
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return kExitWritten;
        }
        if (argument == "--resources") {
            // changes_path also serves as the mark that the option was seen. When a second
            // --resources is the last argument, both conditions hold and the message is "stands
            // twice".
            if (i + 1 == argc || changes_path) {
                std::cerr << "trelvane-wine-plan: --resources "
                          << (changes_path ? "stands twice" : "needs a file") << "\n"
                          << kUsage;
                return kExitBadInput;
            }
            // Stepping i here keeps the file name from being read again as an option or a path. It
            // is taken as it stands, even with a leading dash.
            changes_path = argv[++i];
            continue;
        }
        // A lone "-" has size 1 and passes as a path, and so does an empty argument; the size test
        // also guards the look at the first character.
        if (argument.size() > 1 && argument[0] == '-') {
            std::cerr << "trelvane-wine-plan: unknown option " << argument << "\n" << kUsage;
            return kExitBadInput;
        }
        arguments.push_back(argument);
    }
    if (arguments.empty() || arguments.size() > 2) {
        std::cerr << "trelvane-wine-plan: "
                  << (arguments.empty() ? "no PLAN to write" : "too many arguments") << "\n"
                  << kUsage;
        return kExitBadInput;
    }
    // Both outputs under one name would let the plan, written second, replace the changes. The
    // names are compared as they were typed.
    if (changes_path && *changes_path == arguments.back()) {
        std::cerr << "trelvane-wine-plan: the plan and the resource changes cannot both be "
                  << arguments.back() << "\n";
        return kExitBadInput;
    }
    emulator::ScenarioError error;
    // With two paths the first is the scenario and the last the plan; with one, that path is the
    // plan and the built-in text is parsed instead.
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
    // Refused before anything is written, since a plan alone would silently drop the scenario's
    // resource changes. The reverse is allowed: --resources without [resources] writes a list with
    // no changes.
    if (!scenario->resources.empty() && !changes_path) {
        std::cerr << "trelvane-wine-plan: " << scenario->source
                  << ": [resources] changes the Windows program's resources; give --resources "
                     "CHANGES to have the changes written\n";
        return kExitBadInput;
    }
    // Warnings go to standard error and leave the exit status alone; the plan is still written.
    for (const std::string& warning : world::real_time_margin_warnings(*plan))
        std::cerr << "trelvane-wine-plan: warning: " << warning << "\n";
    std::string write_error;
    // The changes go first, so a failure here returns before the plan's path is touched.
    if (changes_path &&
        !world::write_file_atomically(
            *changes_path,
            world::format_resource_changes(world::resource_changes_from_scenario(*scenario)),
            &write_error)) {
        std::cerr << "trelvane-wine-plan: " << write_error << "\n";
        return kExitWriteFailed;
    }
    if (!world::write_file_atomically(arguments.back(), world::format_plan(*plan), &write_error)) {
        std::cerr << "trelvane-wine-plan: " << write_error << "\n";
        // The changes belong to this plan: without it they are not left behind.
        if (changes_path)
            std::remove(changes_path->c_str());
        return kExitWriteFailed;
    }
    return kExitWritten;
}
