/*
 * Tells a Wine run whose window lookup came too early from a real disagreement. late_window judges
 * the first disagreement alone and gives nullopt for whatever does not fit. It returns indexes,
 * which describe looks up again, so both need the same TraceDiff with its entries unmoved.
 */
#include "LateWindow.h"

namespace differential {

namespace {

bool found_no_window(const Entry& entry) {
    return entry.result && entry.result->type == Value::Type::Label &&
           entry.result->text == "NULL window";
}

bool found_a_window(const Entry& entry) {
    // rfind from position 0 can match only at the start, so this tests a prefix: "window#3"
    // passes.
    return entry.result && entry.result->type == Value::Type::Label &&
           entry.result->text.rfind("window#", 0) == 0;
}

bool is_window_lookup(const Entry& entry) {
    return entry.kind == "call" && entry.name == "FindWindowW";
}

} // namespace

std::optional<LateWindow> late_window(const TraceDiff& diff) {
    const auto& disagreements = diff.comparison.disagreements;
    // The empty test must come before front(). A Differs step pairs an entry of each side, so left
    // and right both serve as indexes below.
    if (disagreements.empty() || disagreements.front().type != Disagreement::Type::Differs)
        return std::nullopt;
    const Step& step = diff.comparison.steps[disagreements.front().first_step];
    const Entry& device = diff.device.entries[step.left];
    const Entry& wine = diff.wine.entries[step.right];
    if (!is_window_lookup(device) || !is_window_lookup(wine) || !found_a_window(device) ||
        !found_no_window(wine) || !(device.args == wine.args))
        return std::nullopt;
    return LateWindow{step.left, step.right};
}

std::string describe(const LateWindow& late, const TraceDiff& diff) {
    const Entry& device = diff.device.entries[late.device_entry];
    const Entry& wine = diff.wine.entries[late.wine_entry];
    // Without this argument the parentheses in the text stay empty.
    const Value* class_name = device.args.member("lpClassName");
    return "the Wine side was late: FindWindowW(" + (class_name ? render(*class_name) : "") +
           ") found no window on Wine at " + std::to_string(wine.time_ms) +
           " ms where the device's found one at " + std::to_string(device.time_ms) +
           " ms; the program had not shown its window yet on Wine (its start took longer than "
           "the story leaves), a run on Wine that did not keep up, not a disagreement";
}

} // namespace differential
