// One device hour of the supervisor watching a running program: 36,000 poll ticks, each
// with its two waits, every entry of the trace made. Each round runs, one after the other,
// the lean tick model (the floor: the same device work with no trace), the hour with every
// entry handed to a sink that keeps nothing, and the hour with the story of --quiet printed
// to /dev/null, as the emulator prints it. Reports the CPU time of each per device hour
// (fastest, median and slowest of the rounds), the ratios of the medians, and the resident
// memory at the first and the last device minute and at its peak.
//   trelvane-bench-watch [--rounds N]   (5 rounds unless told; 1 for callgrind)
#include "BenchRun.h"
#include "HandleLabels.h"
#include "OutputStream.h"
#include "TickModel.h"
#include "TimelinePrinter.h"

#include "support/WorldPrograms.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr device::TimeMs kWatchStart = 4120; // the hide tick has hidden the window
constexpr device::TimeMs kHour = 60 * 60 * 1000;
constexpr device::TimeMs kMinute = 60 * 1000;
constexpr long kTicksAnHour = 36000;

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

// Time for the last tick of the hour to finish its waits.
constexpr device::TimeMs kHourEnd = kWatchStart + kHour + 50;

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
    run.cpu_ms = bench::timed_run(scenario, kHourEnd, count, prepare);
    return run;
}

// The same hour with the timeline of --quiet written to /dev/null, handles labelled as the
// emulator labels them.
double run_one_quiet_hour(const emulator::Scenario& scenario) {
    emulator::Session session(scenario, device::ClockMode::Virtual, bench::font_or_exit());
    emulator::OutputStream out("/dev/null");
    emulator::HandleLabels labels(session.device());
    emulator::ValueText values(
        [&labels](const trace::Value& handle) { return labels.label(handle); });
    emulator::TraceFilter quiet;
    quiet.quiet = true;
    emulator::TimelinePrinter timeline(out, quiet, values, false);
    session.add_sink(&timeline);
    session.start();
    session.device().set_time_limit(kHourEnd);
    double start = bench::cpu_ms();
    session.run();
    timeline.flush();
    return bench::cpu_ms() - start;
}

} // namespace

int main(int argc, char** argv) {
    const int round_count = bench::rounds_from(argc, argv, "trelvane-bench-watch");
    emulator::Scenario scenario = bench::scenario_or_exit(kScenario, "watch benchmark");
    std::vector<double> model, watch, quiet;
    std::vector<HourRun> runs;
    for (int i = 0; i < round_count; ++i) {
        model.push_back(bench::tick_model_cpu_ms(kTicksAnHour));
        runs.push_back(run_one_hour(scenario));
        watch.push_back(runs.back().cpu_ms);
        quiet.push_back(run_one_quiet_hour(scenario));
        if (model.back() < 0 || runs.back().ticks != kTicksAnHour) {
            std::fprintf(stderr, "watch benchmark: %ld poll ticks in the hour, not %ld\n",
                         runs.back().ticks, kTicksAnHour);
            return 1;
        }
    }
    bench::Spread floor = bench::spread_of(model);
    bench::Spread traced = bench::spread_of(watch);
    bench::Spread story = bench::spread_of(quiet);
    const HourRun& last = runs.back();

    std::printf("One device hour of watching (%ld poll ticks), CPU time, %d rounds\n", kTicksAnHour,
                round_count);
    std::printf("  %-34s %8s / %8s / %8s\n", "", "min", "median", "max");
    bench::print_spread("lean tick model, no trace (floor)", floor, "ms");
    bench::print_spread("every entry made, sink keeps none", traced, "ms");
    bench::print_spread("the --quiet timeline to /dev/null", story, "ms");
    std::printf("  every entry made:   %.2f x the floor (median over median), %.2f us a tick\n",
                traced.median / floor.median, traced.median * 1000.0 / kTicksAnHour);
    std::printf("  the --quiet timeline: %.2f x every entry made (median over median)\n",
                story.median / traced.median);
    std::printf("  resident memory, minute 1:   %ld KiB\n", last.first_minute_kib);
    std::printf("  resident memory, minute 60:  %ld KiB (growth %ld KiB)\n", last.last_minute_kib,
                last.last_minute_kib - last.first_minute_kib);
    std::printf("  peak resident memory:        %ld KiB\n", peak_resident_kib());
    return 0;
}
