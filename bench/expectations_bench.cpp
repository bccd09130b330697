// One device hour of watching, with the menu opened and closed every five minutes, checked
// against 10,000 [[expect]] entries whose names have wildcards, beside the same hour with no
// expectations (the floor). The patterns name calls and messages that come now and then (the
// menu's windows, its timers, its commands) and names that never come; none names what every
// poll tick does, whose entries are then offered to none of them. Reports the CPU time of each
// run (fastest, median and slowest of 5 rounds) and the ratio of the medians.
#include "BenchRun.h"
#include "ExpectationChecker.h"

#include "support/WorldPrograms.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr device::TimeMs kHour = 60 * 60 * 1000;
constexpr int kExpectations = 10000;
constexpr int kRounds = 5;

std::string hour_scenario(int expectations) {
    std::string text = testing_support::kPrograms;
    for (device::TimeMs at = 60000; at < kHour; at += 5 * 60000) {
        text += "[[keypad.press]]\nat_ms = " + std::to_string(at) +
                "\ndata = 0x800000C6\nhold_ms = 100\n";
        text += "[[tap]]\nat_ms = " + std::to_string(at + 1000) + "\ntext = \"Abbrechen\"\n";
    }
    // Patterns of what the menu does, and of what never happens.
    const char* const names[] = {
        "call = \"Set*Window*\"", "call = \"*Timer\"",          "message = \"WM_COMM*\"",
        "call = \"ShowWin?ow\"",  "message = \"WM_*DIALOG\"",   "call = \"CreateDialog*\"",
        "call = \"Enable*\"",     "message = \"WM_ACTIVATE*\"",
    };
    constexpr int kNames = sizeof names / sizeof names[0];
    for (int i = 0; i < expectations; ++i) {
        text += "[[expect]]\n";
        if (i % (kNames + 1) == kNames)
            text += "call = \"Never" + std::to_string(i) + "*\"\ncount = 0\n";
        else
            text += std::string(names[i % (kNames + 1)]) + "\nat_least = 1\n";
    }
    return text;
}

double run_one_hour(const emulator::Scenario& scenario) {
    emulator::Session session(scenario, device::ClockMode::Virtual, bench::font_or_exit());
    emulator::ExpectationChecker checker(session.device(), scenario.expectations,
                                         emulator::ValueText());
    if (checker.count())
        session.add_sink(&checker);
    session.start();
    session.device().set_time_limit(kHour);
    double start = bench::cpu_ms();
    session.run();
    checker.finish(std::nullopt);
    double spent = bench::cpu_ms() - start;
    if (!checker.failures().empty()) {
        std::fprintf(stderr, "expectations benchmark: %zu of %zu expectations not met\n",
                     checker.failures().size(), checker.count());
        std::exit(1);
    }
    return spent;
}

} // namespace

int main() {
    std::string with_text = hour_scenario(kExpectations);
    std::string without_text = hour_scenario(0);
    emulator::Scenario with = bench::scenario_or_exit(with_text.c_str(), "expectations benchmark");
    emulator::Scenario without =
        bench::scenario_or_exit(without_text.c_str(), "expectations benchmark");
    std::vector<double> floor_ms, checked_ms;
    for (int i = 0; i < kRounds; ++i) {
        floor_ms.push_back(run_one_hour(without));
        checked_ms.push_back(run_one_hour(with));
    }
    bench::Spread floor = bench::spread_of(floor_ms);
    bench::Spread checked = bench::spread_of(checked_ms);
    std::printf("One device hour, the menu every five minutes, CPU time, %d rounds\n", kRounds);
    std::printf("  %-34s %8s / %8s / %8s\n", "", "min", "median", "max");
    bench::print_spread("no expectations (floor)", floor, "ms");
    bench::print_spread("10,000 expectations with wildcards", checked, "ms");
    std::printf("  with the expectations: %.2f x the floor (median over median)\n",
                checked.median / floor.median);
    return 0;
}
