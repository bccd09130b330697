// What the benchmarks share: a scenario of their own, and a timed run of the system on a
// device that keeps no trace history.
#pragma once

#include "FontFile.h"
#include "ScenarioParser.h"
#include "Session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

inline emulator::Scenario scenario_or_exit(const char* text, const char* name) {
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(text, name, &error);
    if (!scenario) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
        std::exit(1);
    }
    return *scenario;
}

// A sink that hands each finished entry to a function and keeps nothing.
template <typename Count> class CountingSink final : public trace::TraceSink {
public:
    explicit CountingSink(Count count) : m_count(std::move(count)) {}
    void begun(const trace::TraceEntry&) override {}
    bool hears_begun() const override { return false; }
    void finished(const trace::TraceEntry& entry) override { m_count(entry); }

private:
    Count m_count;
};

// The default font, opened once; a benchmark cannot run without it.
inline const device::FontFace* font_or_exit() {
    static const std::unique_ptr<device::FontFace> face = [] {
        std::string error;
        auto opened = emulator::open_font(std::nullopt, &error);
        if (!opened) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        return opened;
    }();
    return face.get();
}

// The CPU time this process has used, in milliseconds.
inline double cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs the system until `time_limit` and gives the CPU time in milliseconds; `count` sees
// every trace entry, `prepare` the device before the system starts.
// Out of line, so that a profile can count what happens inside it.
template <typename Count>
[[gnu::noinline]] double timed_run(const emulator::Scenario& scenario, device::TimeMs time_limit,
                                   Count count,
                                   const std::function<void(device::Device&)>& prepare) {
    emulator::Session session(scenario, device::ClockMode::Virtual, font_or_exit());
    CountingSink<Count> sink(std::move(count));
    session.add_sink(&sink);
    session.start();
    session.device().set_time_limit(time_limit);
    prepare(session.device());
    double start = cpu_ms();
    session.run();
    return cpu_ms() - start;
}

// The fastest, the middle and the slowest of a few rounds of one figure.
struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread spread_of(std::vector<double> rounds) {
    if (rounds.empty())
        return {};
    std::sort(rounds.begin(), rounds.end());
    std::size_t n = rounds.size();
    double median = n % 2 ? rounds[n / 2] : (rounds[n / 2 - 1] + rounds[n / 2]) / 2;
    return {rounds.front(), median, rounds.back()};
}

inline void print_spread(const char* what, const Spread& figure, const char* unit) {
    std::printf("  %-34s %8.2f / %8.2f / %8.2f %s\n", what, figure.min, figure.median, figure.max,
                unit);
}

// The rounds a benchmark run asks for: `--rounds N`, from 1 to 1,000, or five. Anything else
// ends the program with its usage.
inline int rounds_from(int argc, char** argv, const char* program) {
    constexpr int kRounds = 5;
    if (argc == 1)
        return kRounds;
    if (argc == 3 && std::string(argv[1]) == "--rounds") {
        char* end = nullptr;
        long rounds = std::strtol(argv[2], &end, 10);
        if (*argv[2] && !*end && rounds >= 1 && rounds <= 1000)
            return static_cast<int>(rounds);
        std::fprintf(stderr, "%s: --rounds takes a number from 1 to 1000, not '%s'\n", program,
                     argv[2]);
        std::exit(2);
    }
    std::fprintf(stderr, "usage: %s [--rounds N]   (N from 1 to 1000, 5 unless told)\n", program);
    std::exit(2);
}

} // namespace bench
