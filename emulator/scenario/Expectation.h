// What a scenario says should happen in its run, checked against the run's trace and
// against the device's state at given times.
#pragma once

#include "device/Geometry.h"
#include "device/Time.h"
#include "trace/Trace.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace emulator {

// When something is expected: at a time, within a window of time (either bound open), or
// at any time.
struct TimeWindow {
    std::optional<device::TimeMs> from;
    std::optional<device::TimeMs> to;

    bool contains(device::TimeMs time) const {
        return (!from || time >= *from) && (!to || time <= *to);
    }
    // How far the time lies outside the window; 0 inside it.
    device::TimeMs distance(device::TimeMs time) const {
        if (from && time < *from)
            return *from - time;
        if (to && time > *to)
            return time - *to;
        return 0;
    }
};

// A value an argument, a result or a line must have: a number, a truth value, or a text
// with '*' and '?' wildcards.
using ValuePattern = std::variant<std::int64_t, bool, std::string>;

struct ArgumentPattern {
    std::string name; // a parameter, or a field of one written "parameter.field"
    ValuePattern value;
};

// Which trace entries an expectation counts: by kind and name (a glob), arguments, result
// and last error.
struct EntryPattern {
    trace::TraceKind kind = trace::TraceKind::Call;
    std::string name;
    std::vector<ArgumentPattern> args;
    std::optional<ValuePattern> result;
    std::optional<std::uint32_t> error;
};

// How many matching entries there must be; without either bound, at least one.
struct CountRule {
    std::optional<std::uint64_t> exactly;
    std::optional<std::uint64_t> at_least;
};

struct EntryExpectation {
    EntryPattern pattern;
    TimeWindow window;
    CountRule count;
};

// Entries that must come in this order (by when they began), each after the one before.
struct OrderExpectation {
    std::vector<EntryPattern> steps;
    TimeWindow window;
};

// Facts of the device at a time, read once everything due at that time has happened.
struct ProcessFacts {
    std::u16string path;
    std::optional<bool> running;            // some process of the program is running
    std::optional<std::uint32_t> instances; // how many of its processes are running
    std::optional<std::uint32_t> exit_code; // of its process that ended last
};
struct FrontFacts {
    std::u16string window_class; // of the active top-level window
};
struct WindowFacts {
    std::optional<std::u16string> window_class; // a top-level window, front first
    std::optional<std::uint32_t> control_id;    // or a control of the system's windows
    std::optional<bool> enabled;
    std::optional<bool> visible;
};
struct ScreenFacts {
    bool on = true;
};
struct EventFacts {
    std::u16string name;
    std::optional<bool> set;
    std::optional<std::uint32_t> data;
};
struct PixelFacts {
    device::Point point;
    std::uint32_t colour = 0; // 0xRRGGBB
};
struct RegionFacts {
    device::Rect rect;
    std::uint32_t checksum = 0; // see region_checksum
};
using StateFacts = std::variant<ProcessFacts, FrontFacts, WindowFacts, ScreenFacts, EventFacts,
                                PixelFacts, RegionFacts>;

struct StateExpectation {
    device::TimeMs at = 0;
    StateFacts facts;
};

// How the supervisor's run ends: it exits (with a code, at a time), or it is still running
// at the time limit.
struct EndExpectation {
    bool exits = true;
    std::optional<std::int64_t> exit_code;
    TimeWindow window;
};

struct Expectation {
    int line = 0;        // of its [[expect]] in the scenario file
    std::string summary; // what it expects, in words
    std::variant<EntryExpectation, OrderExpectation, StateExpectation, EndExpectation> what;
};

} // namespace emulator
