#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// A platform call that fails when the system makes it: every call of that name, or only
// those with one argument (a resource id, a timer id, a wait's time-out), and of those
// every one or only the nth.
struct CallFault {
    std::string call;
    std::optional<std::int64_t> argument;
    std::optional<std::uint32_t> occurrence; // from 1
    std::uint32_t seen = 0;                  // matching calls so far
};

// Platform failures injected on purpose. Per-program faults live in Program.
struct Faults {
    // The calls a fault can be named for, with what their argument is.
    static constexpr std::string_view kFaultableCalls[] = {
        "LoadBitmapW", "LoadIconW", "CreateCompatibleDC", "SetTimer", "WaitForSingleObject"};

    bool snapshot_fails = false;
    bool first_entry_fails = false;
    bool dialog_template_missing = false;
    // Names of events that CreateEventW cannot create or open.
    std::set<std::u16string> events_that_fail;
    std::vector<CallFault> calls;

    // Whether this call fails; counts it for the faults it matches. Most runs have none.
    bool call_fails(std::string_view call, std::int64_t argument) {
        return !calls.empty() && any_call_fails(call, argument);
    }

private:
    bool any_call_fails(std::string_view call, std::int64_t argument);
};

} // namespace device
