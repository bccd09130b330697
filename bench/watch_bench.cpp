// One device hour of the supervisor watching a running program: 36,000 poll ticks, each
// with its two waits, every entry of the trace made and handed to a sink that keeps
// nothing. Reports the CPU time per device hour and per tick, the peak
// resident memory, and the resident memory at the first and the last device minute.
#include "BenchRun.h"

#include "support/WorldPrograms.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr device::TimeMs kWatchStart = 4120; // the hide tick has hidden the window
constexpr device::TimeMs kHour = 60 * 60 * 1000;
constexpr device::TimeMs kMinute = 60 * 1000;
constexpr int kRepetitions = 5;

const char* const kScenario = testing_support::kPrograms.c_str();

// A field of /proc/self/status in KiB: VmRSS now, VmHWM at its peak.
long status_kib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

long resident_kib() {
    return status_kib("VmRSS");
}

long peak_resident_kib() {
    return status_kib("VmHWM");
}

struct HourRun {
    double cpu_ms = 0;
    long ticks = 0;
    long first_minute_kib = 0;
    long last_minute_kib = 0;
};

HourRun run_one_hour(const emulator::Scenario& scenario) {
    HourRun run;
    auto count = [&run](const trace::TraceEntry& entry) {
        if (entry.kind == trace::TraceKind::Message && entry.name == "WM_TIMER" &&
            entry.args.back().value.as_unsigned() == 1)
            ++run.ticks;
    };
    auto prepare = [&run](device::Device& device) {
        device.clock().schedule_at(kWatchStart + kMinute,
                                   [&run] { run.first_minute_kib = resident_kib(); });
        device.clock().schedule_at(kWatchStart + kHour - 1,
                                   [&run] { run.last_minute_kib = resident_kib(); });
    };
    // Time for the last tick of the hour to finish its waits.
    run.cpu_ms = bench::timed_run(scenario, kWatchStart + kHour + 50, count, prepare);
    return run;
}

} // namespace

int main() {
    emulator::Scenario scenario = bench::scenario_or_exit(kScenario, "watch benchmark");
    std::vector<HourRun> runs;
    for (int i = 0; i < kRepetitions; ++i)
        runs.push_back(run_one_hour(scenario));
    auto best = *std::min_element(runs.begin(), runs.end(), [](const HourRun& a, const HourRun& b) {
        return a.cpu_ms < b.cpu_ms;
    });

    std::printf("One device hour of watching, best of %d runs\n", kRepetitions);
    std::printf("  poll ticks:                  %ld\n", best.ticks);
    std::printf("  CPU time per device hour:    %.1f ms\n", best.cpu_ms);
    std::printf("  CPU time per tick:           %.2f us\n", best.cpu_ms * 1000.0 / best.ticks);
    std::printf("  resident memory, minute 1:   %ld KiB\n", best.first_minute_kib);
    std::printf("  resident memory, minute 60:  %ld KiB (growth %ld KiB)\n", best.last_minute_kib,
                best.last_minute_kib - best.first_minute_kib);
    std::printf("  peak resident memory:        %ld KiB\n", peak_resident_kib());
    return 0;
}
