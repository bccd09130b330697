// Repainting the whole menu: the dialog's background and its five owner-drawn buttons
// with their edges, pictures and texts. Each iteration keeps the menu on the screen and
// invalidates it every 5 ms of device time (invalidations while the supervisor waits in a
// tick make one repaint); its time is the run's wall time less that of the same run
// without the invalidations. The `per_repaint` counter is that time for one repaint.
#include "BenchRun.h"

#include <benchmark/benchmark.h>

namespace {

constexpr device::TimeMs kMenuShown = 6100;
constexpr device::TimeMs kInterval = 5;
constexpr int kInvalidations = 4000;
constexpr int kButtons = 5;

const char* const kScenario = R"(
[[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
window = { class = "AerivoMain", after_ms = 500 }
[keypad]
press = [{ at_ms = 6000, data = 0x800000C6 }]
)";

struct Run {
    double wall_ms = 0;
    int paints = 0;
};

Run run_menu(const emulator::Scenario& scenario, bool repaint) {
    Run run;
    auto count = [&run](const trace::TraceEntry& entry) {
        if (entry.kind == trace::TraceKind::Message && entry.name == "WM_DRAWITEM")
            ++run.paints;
    };
    auto prepare = [repaint](device::Device& device) {
        for (int i = 1; repaint && i <= kInvalidations; ++i) {
            device.clock().schedule_at(kMenuShown + kInterval * i, [&device] {
                const device::WindowManager& windows = device.windows().windows();
                for (device::WindowHandle top : windows.z_order()) {
                    if (device.windows().is_system_window(*windows.find(top)))
                        device.windows().invalidate(top);
                }
            });
        }
    };
    run.wall_ms = bench::timed_run(scenario, kMenuShown + kInterval * kInvalidations + kInterval,
                                   count, prepare);
    return run;
}

void repaint_menu(benchmark::State& state) {
    static const emulator::Scenario scenario =
        bench::scenario_or_exit(kScenario, "repaint benchmark");
    long repaints = 0;
    for (auto _ : state) {
        Run with = run_menu(scenario, true);
        Run without = run_menu(scenario, false);
        int repainted = (with.paints - without.paints) / kButtons;
        if (repainted <= 0) {
            state.SkipWithError("the menu was not repainted");
            return;
        }
        repaints += repainted;
        state.SetIterationTime((with.wall_ms - without.wall_ms) / 1000.0);
    }
    state.counters["repaints"] =
        benchmark::Counter(static_cast<double>(repaints), benchmark::Counter::kAvgIterations);
    state.counters["per_repaint"] = benchmark::Counter(
        static_cast<double>(repaints), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(repaint_menu)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
