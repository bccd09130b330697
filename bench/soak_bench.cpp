// Twenty-four device hours of use, run by the emulator as a user runs it: the menu code
// every minute, the screen locked and unlocked from the menu, "Abbrechen", and the back
// code while the menu is hidden. Reports the wall time, the CPU time and the peak resident
// memory of the emulator with the story only (--quiet), with the whole timeline, and with
// the whole timeline and a trace file, all written to /dev/null; then, from a run of the
// same scenario in this process, the kernel handles and graphics objects the system's
// process holds at the end of each device hour.
#include "BenchRun.h"
#include "ChildRun.h"
#include "SystemResources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr long kMinute = 60 * 1000;
constexpr long kMinutes = 24 * 60;
constexpr long kFirstMenu = 6000;

std::string soak_scenario() {
    std::string text = "description = \"Twenty-four hours of use\"\n"
                       "time_limit_ms = " +
                       std::to_string(kFirstMenu + kMinutes * kMinute) +
                       "\n"
                       "[[program]]\n"
                       "path = '\\SDMMC\\AerivoData\\Aerivo.exe'\n"
                       "window = { class = \"AerivoMain\", after_ms = 500 }\n"
                       "[[program]]\n"
                       "path = '\\ResidentFlash\\Pelorin\\program\\Pelorin.exe'\n";
    const char* const taps[] = {"Bildschirm sperren", "Bildschirm entspe.", "Abbrechen"};
    for (long minute = 0; minute < kMinutes; ++minute) {
        long at = kFirstMenu + minute * kMinute;
        if (minute % 4 == 3) {
            text += "[[keypad.press]]\nat_ms = " + std::to_string(at) +
                    "\ndata = 0x8000007D\nhold_ms = 100\n";
            continue;
        }
        text += "[[keypad.press]]\nat_ms = " + std::to_string(at) +
                "\ndata = 0x800000C6\nhold_ms = 100\n";
        text += "[[tap]]\nat_ms = " + std::to_string(at + 1000) + "\ntext = \"" + taps[minute % 4] +
                "\"\n";
    }
    return text;
}

// What the system's process holds at the end of every device hour of the soak.
std::vector<emulator::SystemResources> held_each_hour(const std::string& text) {
    emulator::Scenario scenario = bench::scenario_or_exit(text.c_str(), "soak");
    std::vector<emulator::SystemResources> held;
    bench::timed_run(
        scenario, scenario.time_limit, [](const trace::TraceEntry&) {},
        [&held](device::Device& device) {
            for (long hour = 1; hour <= kMinutes / 60; ++hour)
                device.clock().schedule_at(kFirstMenu + hour * 60 * kMinute, [&held, &device] {
                    held.push_back(emulator::system_resources(device));
                });
        });
    return held;
}

} // namespace

// trelvane-bench-soak [EMULATOR], or trelvane-bench-soak --write-scenario FILE to see
// the scenario it runs.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write-scenario") {
        std::ofstream file(argv[2]);
        file << soak_scenario();
        return file ? 0 : 1;
    }
    std::string emulator = argc > 1 ? argv[1] : TRELVANE_EMU_PATH;
    std::string scenario = "/tmp/trelvane-soak-" + std::to_string(getpid()) + ".toml";
    std::ofstream(scenario) << soak_scenario();
    struct Variant {
        const char* name;
        std::vector<std::string> args;
    };
    const std::vector<Variant> variants{
        {"--quiet, no trace file", {emulator, "--quiet", scenario}},
        {"whole timeline", {emulator, scenario}},
        {"whole timeline, --trace", {emulator, "--trace", "/dev/null", scenario}},
    };
    std::printf("Twenty-four device hours (%ld menu codes, taps and back codes)\n", kMinutes);
    int failures = 0;
    for (const Variant& variant : variants) {
        bench::ChildRun usage = bench::run_child(variant.args);
        std::printf("  %-26s wall %6.2f s, CPU %6.2f s, peak resident memory %6.1f MiB%s\n",
                    variant.name, usage.wall_s, usage.cpu_s,
                    static_cast<double>(usage.peak_kib) / 1024.0,
                    usage.status == 0 ? "" : "  (the run failed)");
        failures += usage.status != 0;
    }
    std::remove(scenario.c_str());

    std::printf("Held by the system's process at the end of each device hour:\n");
    std::vector<emulator::SystemResources> held = held_each_hour(soak_scenario());
    for (std::size_t hour = 0; hour < held.size(); ++hour)
        std::printf("  hour %2zu: %s\n", hour + 1, emulator::describe(held[hour]).c_str());
    bool steady = !held.empty() && std::all_of(held.begin(), held.end(), [&](const auto& h) {
        return h.kernel_handles() == held.front().kernel_handles() &&
               h.graphics_objects() == held.front().graphics_objects();
    });
    std::printf("  %s\n", steady ? "the same every hour" : "NOT the same every hour");
    return failures || !steady ? 1 : 0;
}
