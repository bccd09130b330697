/*
 * Reads a plan and words a warning for what real time on Wine may tip over a boundary. The primary
 * program's window is checked once; then the acts are walked in the order they stand, where keypad
 * presses and taps are checked and other kinds passed over. An empty result means that none of
 * these checks found anything.
 */
#include "RealTimeMargins.h"

#include <optional>

namespace world {

namespace {

// The operands are unsigned, so the smaller is taken from the larger: 2900 and 3000 give 100,
// where 2900 - 3000 would wrap.
std::uint64_t distance(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : b - a;
}

std::string ms(std::uint64_t value) {
    return std::to_string(value) + " ms";
}

} // namespace

std::vector<std::string> real_time_margin_warnings(const WorldPlan& plan) {
    std::vector<std::string> warnings;
    if (auto primary = find_program(plan, kPrimaryPath)) {
        const PlanProgram& program = plan.programs[*primary];
        // With the start allowance and the lookup both at 1000 ms, a window at 0 passes (1000 >
        // 1000 is false) and one at 1 ms is warned of.
        if (program.window && program.window->after + kProgramStartMs > kPrimaryLookupMs)
            warnings.push_back(
                "the window of " + program.path + " comes " + ms(program.window->after) +
                " after its start and the supervisor looks for it " + ms(kPrimaryLookupMs) +
                " after starting it; on a busy machine Wine may take up to " + ms(kProgramStartMs) +
                " longer to start a program and show its window, so the " +
                "lookup may find none there");
    }
    std::optional<std::uint64_t> last_tap;
    bool manual_keypad = plan.keypad && plan.keypad->manual_reset;
    for (const PlanAct& act : plan.acts) {
        if (auto* press = std::get_if<PlanPress>(&act.what)) {
            // The margin itself is enough: a press at 2800 is 200 ms away and warned of, one at
            // 3250 is exactly 250 away and passes.
            if (distance(act.at, kBootKeyWaitMs) < kRealTimeMarginMs)
                warnings.push_back("the keypad press at " + ms(act.at) + " is " +
                                   ms(distance(act.at, kBootKeyWaitMs)) +
                                   (act.at < kBootKeyWaitMs ? " before" : " after") +
                                   " the boot's wait for a key ends (" + ms(kBootKeyWaitMs) +
                                   "); on Wine it may fall on the other side: it needs " +
                                   ms(kRealTimeMarginMs) + " from that end");
            // A press held down (a manual-reset event) is seen by a poll that comes while
            // it is held or up to the poll's wait before.
            std::uint64_t needed = kKeypadPollMs - kKeypadPollWaitMs + kPollLatenessMs;
            // `needed` is 100 - 20 + 50 = 130 ms, so a hold of 129 is warned of and 130 is not; a
            // press without a hold is not checked here.
            if (manual_keypad && act.at > kBootKeyWaitMs && press->hold && *press->hold < needed)
                warnings.push_back(
                    "the keypad press at " + ms(act.at) + " is held " + ms(*press->hold) +
                    "; the supervisor's poll (a " + ms(kKeypadPollWaitMs) + " wait every " +
                    ms(kKeypadPollMs) + ") sees it for sure on Wine, where its timer comes up to " +
                    ms(kPollLatenessMs) + " late, only when held " + ms(needed) + " or more");
        } else if (std::holds_alternative<PlanTap>(act.what)) {
            // Both sides of the limit count: taps 400 ms apart lie 100 from 500 and are warned of,
            // taps 100 apart lie 400 from it and pass.
            if (last_tap && distance(act.at - *last_tap, kDoubleClickMs) < kRealTimeMarginMs)
                warnings.push_back("the taps at " + ms(*last_tap) + " and " + ms(act.at) + " are " +
                                   ms(act.at - *last_tap) +
                                   " apart; whether they make a double click (within " +
                                   ms(kDoubleClickMs) + ") hangs on real time on Wine: they need " +
                                   ms(kRealTimeMarginMs) + " from that time");
            last_tap = act.at;
        }
    }
    return warnings;
}

} // namespace world
