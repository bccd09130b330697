// The test runner's throughput on one core: N tiny generated scenarios (each one device
// millisecond with an expectation), run by `trelvane-emu test --jobs 1` pinned to one core,
// five rounds. Beside it, measured in the same run: the floor, the same scenarios read and run
// in this process one after another, each on a fresh device, without any isolation; and what a
// process of its own costs one of them, `trelvane-emu --quiet` run on it.
#include "BenchRun.h"
#include "ChildRun.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;
constexpr int kDefaultScenarios = 300;

// A scenario of one device millisecond: the system starts, ends the navigator's copies and
// is stopped in its wait for a key.
std::string tiny_scenario(int number) {
    return "description = \"Tiny scenario " + std::to_string(number) +
           "\"\n"
           "time_limit_ms = 1\n\n"
           "[[expect]]\n"
           "world = \"process started: Trelvane.exe*\"\n";
}

// The floor: every scenario read from its file and run on a fresh device in this process.
double cpu_in_process_ms(const std::vector<std::string>& files) {
    double start = bench::cpu_ms();
    for (const std::string& file : files) {
        emulator::ScenarioError error;
        auto scenario = emulator::load_scenario_file(file, &error);
        if (!scenario) {
            std::fprintf(stderr, "%s\n", error.message.c_str());
            std::exit(1);
        }
        emulator::Session session(*scenario, device::ClockMode::Virtual, bench::font_or_exit());
        session.start();
        session.run();
    }
    return bench::cpu_ms() - start;
}

} // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : kDefaultScenarios;
    if (count < 1 || count > 100000) {
        std::fprintf(stderr, "usage: trelvane-bench-runner [SCENARIOS] (1 to 100000, default %d)\n",
                     kDefaultScenarios);
        return 2;
    }
    std::string folder_template =
        (std::filesystem::temp_directory_path() / "trelvane-bench-runner-XXXXXX").string();
    if (!mkdtemp(folder_template.data())) {
        std::perror("trelvane-bench-runner: cannot make a folder for the scenarios");
        return 1;
    }
    std::filesystem::path folder = folder_template;
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "tiny-%05d.toml", i);
        files.push_back((folder / name).string());
        std::ofstream(files.back()) << tiny_scenario(i);
    }
    bench::font_or_exit();
    int core = std::max(0, sched_getcpu());

    std::vector<double> runner_ms, floor_ms, alone_ms;
    for (int round = 0; round < kRounds; ++round) {
        // Standard error too: a one-millisecond scenario is warned of as looking like seconds.
        bench::ChildPlace place{core, true};
        bench::ChildRun run =
            bench::run_child({TRELVANE_EMU_PATH, "test", "--jobs", "1", folder.string()}, place);
        if (run.status != 0) {
            std::fprintf(stderr, "trelvane-bench-runner: the runner ended with status %d\n",
                         run.status);
            std::filesystem::remove_all(folder);
            return 1;
        }
        runner_ms.push_back(run.cpu_s * 1000.0 / count);
        floor_ms.push_back(cpu_in_process_ms(files) / count);
        alone_ms.push_back(
            bench::run_child({TRELVANE_EMU_PATH, "--quiet", files.front()}, place).cpu_s * 1000.0);
    }
    std::filesystem::remove_all(folder);

    bench::Spread runner = bench::spread_of(runner_ms);
    bench::Spread floor = bench::spread_of(floor_ms);
    bench::Spread alone = bench::spread_of(alone_ms);
    std::printf("%d one-millisecond scenarios, trelvane-emu test --jobs 1 on one core, %d rounds\n",
                count, kRounds);
    std::printf("                                   min      median   max\n");
    std::printf("  runner, CPU per scenario:    %7.3f  %7.3f  %7.3f ms\n", runner.min,
                runner.median, runner.max);
    std::printf("  runner, scenarios per CPU-s: %7.0f  %7.0f  %7.0f\n", 1000.0 / runner.max,
                1000.0 / runner.median, 1000.0 / runner.min);
    std::printf("  floor (in this process, no isolation), CPU per scenario:\n");
    std::printf("                               %7.3f  %7.3f  %7.3f ms\n", floor.min, floor.median,
                floor.max);
    std::printf("  one scenario in trelvane-emu --quiet, a process of its own, CPU:\n");
    std::printf("                               %7.3f  %7.3f  %7.3f ms\n", alone.min, alone.median,
                alone.max);
    std::printf("  runner / floor (medians):    %7.2f\n", runner.median / floor.median);
    return 0;
}
