// Repainting the whole menu: the dialog's background and its five owner-drawn buttons
// with their edges, pictures and texts. The menu is kept on the screen and invalidated
// every 5 ms of device time (invalidations while the supervisor waits in a tick make one
// repaint); the time of a run without the invalidations is taken off.
#include "BenchRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr device::TimeMs kMenuShown = 6100;
constexpr device::TimeMs kInterval = 5;
constexpr int kRepaints = 20000;
constexpr int kRepetitions = 5;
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
    auto count = [&run](const device::TraceEntry& entry) {
        if (entry.kind == device::TraceKind::Message && entry.name == "WM_DRAWITEM")
            ++run.paints;
    };
    auto prepare = [repaint](device::Device& device) {
        for (int i = 1; repaint && i <= kRepaints; ++i) {
            device.clock().schedule_at(kMenuShown + kInterval * i, [&device] {
                const device::WindowManager& windows = device.windows().windows();
                for (device::WindowHandle top : windows.z_order()) {
                    if (device.windows().is_system_window(*windows.find(top)))
                        device.windows().invalidate(top);
                }
            });
        }
    };
    run.wall_ms =
        bench::timed_run(scenario, kMenuShown + kInterval * kRepaints + kInterval, count, prepare);
    return run;
}

} // namespace

int main() {
    emulator::Scenario scenario = bench::scenario_or_exit(kScenario, "repaint benchmark");
    double best_per_repaint = 1e300;
    int repaints = 0;
    for (int i = 0; i < kRepetitions; ++i) {
        Run with = run_menu(scenario, true);
        Run without = run_menu(scenario, false);
        repaints = (with.paints - without.paints) / kButtons;
        double per_repaint_us = (with.wall_ms - without.wall_ms) * 1000.0 / repaints;
        best_per_repaint = std::min(best_per_repaint, per_repaint_us);
    }
    std::printf("Repainting the menu (the dialog and its %d buttons), best of %d runs\n", kButtons,
                kRepetitions);
    std::printf("  repaints per run:      %d\n", repaints);
    std::printf("  wall time per repaint: %.1f us\n", best_per_repaint);
    return 0;
}
