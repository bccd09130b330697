#include "Options.h"
#include "ScenarioParser.h"
#include "Timeline.h"
#include "World.h"

#include "device/Font.h"
#include "platform/host/SystemHost.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#ifndef TRELVANE_VERSION
#define TRELVANE_VERSION "unknown"
#endif

using namespace emulator;

namespace {

constexpr int kExitBadInput = 2;
constexpr int kExitOutputFailed = 1;
constexpr int kExitCannotRun = 1;

void print_summary(const Scenario& scenario, const platform::SystemRun& run, device::TimeMs end) {
    if (run.outcome == platform::RunOutcome::Exited)
        std::cout << "The supervisor exited with code " << run.exit_code << " at " << end
                  << " ms.\n";
    else
        std::cout << "The time limit of " << scenario.time_limit
                  << " ms was reached with the supervisor still running.\n";
}

} // namespace

int main(int argc, char** argv) {
    OptionsError options_error;
    auto options = parse_options(std::vector<std::string>(argv + 1, argv + argc), &options_error);
    if (!options) {
        std::cerr << "trelvane-emu: " << options_error.message << "\n"
                  << "Try 'trelvane-emu --help'.\n";
        return kExitBadInput;
    }
    if (options->help) {
        std::cout << usage_text();
        return 0;
    }
    if (options->version) {
        std::cout << "trelvane-emu " << TRELVANE_VERSION << "\n";
        return 0;
    }

    ScenarioError scenario_error;
    std::optional<Scenario> scenario =
        options->scenario_path
            ? load_scenario_file(*options->scenario_path, &scenario_error)
            : parse_scenario(default_scenario_text(), kDefaultScenarioName, &scenario_error);
    if (!scenario) {
        std::cerr << "trelvane-emu: " << scenario_error.message << "\n";
        return kExitBadInput;
    }

    std::string font_error;
    if (!device::FontFace::stand_in(&font_error)) {
        std::cerr << "trelvane-emu: " << font_error << "\n";
        return kExitCannotRun;
    }

    std::ofstream trace_file;
    if (options->trace_path) {
        trace_file.open(*options->trace_path, std::ios::trunc);
        if (!trace_file) {
            std::cerr << "trelvane-emu: " << *options->trace_path
                      << ": cannot write the trace file\n";
            return kExitBadInput;
        }
    }

    std::cout << "Scenario: " << scenario->source;
    if (!scenario->description.empty())
        std::cout << " - " << scenario->description;
    std::cout << "\n";

    World world(*scenario,
                options->realtime ? device::ClockMode::RealTime : device::ClockMode::Virtual);
    device::Device& device = world.device();
    if (options->realtime)
        device.trace().set_listener([](const device::TraceEntry& entry) {
            std::cout << timeline_line(entry) << std::endl;
        });

    platform::SystemRun run = platform::run_system(device, platform::system_resource_image());

    for (const auto& entry : device.trace().entries()) {
        if (!options->realtime)
            std::cout << timeline_line(entry) << "\n";
        if (trace_file)
            trace_file << json_line(entry) << "\n";
    }
    print_summary(*scenario, run, device.now());
    if (options->screenshot_path)
        world.take_screenshot(*options->screenshot_path);
    for (const std::string& file : world.screenshots_written())
        std::cout << "Screenshot written to " << file << ".\n";
    bool screenshots_failed = !world.screenshot_errors().empty();
    for (const std::string& error : world.screenshot_errors())
        std::cerr << "trelvane-emu: " << error << "\n";
    if (trace_file) {
        trace_file.close();
        if (!trace_file) {
            std::cerr << "trelvane-emu: " << *options->trace_path << ": writing the trace failed\n";
            return kExitOutputFailed;
        }
        std::cout << "Trace written to " << *options->trace_path << ".\n";
    }
    return screenshots_failed ? kExitOutputFailed : 0;
}
