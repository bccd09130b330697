/*
 * Turns two traces into one list of steps and the disagreements found along it. Entries become
 * numbers by their canonical key and are aligned, then each stretch between agreeing pairs is
 * aligned again by the looser shape key, so that entries differing only in details are still
 * paired. A second pass over the finished steps reports differing pairs, one-sided entries with
 * what is nested in them, and jumps in lag between one agreeing pair and the next.
 */
#include "Comparison.h"

#include "Alignment.h"
#include "Canonical.h"

#include <string>
#include <unordered_map>

namespace differential {

namespace {

// The keys of both sides as numbers, equal where the keys are.
class KeyNumbers {
public:
    int number(std::string key) {
        // The size is taken before the insertion, so new keys get 0, 1, 2 and so on, while a known
        // key keeps its first number.
        auto [it, added] =
            m_numbers.try_emplace(std::move(key), static_cast<int>(m_numbers.size()));
        return it->second;
    }

private:
    std::unordered_map<std::string, int> m_numbers;
};

// Between two agreeing pairs, the entries that only one side has, with those that have the
// same kind, depth and name on both sides paired as differing.
void add_gap(const Trace& left, const Trace& right, std::size_t l0, std::size_t l1, std::size_t r0,
             std::size_t r1, std::vector<Step>& steps) {
    KeyNumbers numbers;
    std::vector<int> a, b;
    for (std::size_t i = l0; i < l1; ++i)
        a.push_back(numbers.number(shape_key(left.entries[i])));
    for (std::size_t j = r0; j < r1; ++j)
        b.push_back(numbers.number(shape_key(right.entries[j])));
    std::size_t i = l0, j = r0;
    // The pairs are positions within the gap, so l0 and r0 are added back; the loops below rely on
    // them ascending on both sides.
    for (auto [x, y] : align(a, b)) {
        for (; i < l0 + x; ++i)
            steps.push_back({Step::Type::OnlyLeft, i, 0});
        for (; j < r0 + y; ++j)
            steps.push_back({Step::Type::OnlyRight, 0, j});
        steps.push_back({Step::Type::Differs, i++, j++});
    }
    for (; i < l1; ++i)
        steps.push_back({Step::Type::OnlyLeft, i, 0});
    for (; j < r1; ++j)
        steps.push_back({Step::Type::OnlyRight, 0, j});
}

} // namespace

std::int64_t lag_ms(const Entry& left, const Entry& right) {
    // Both times are made signed first, so an earlier right side gives a negative lag: 900 against
    // 1000 gives -100.
    return static_cast<std::int64_t>(right.time_ms) - static_cast<std::int64_t>(left.time_ms);
}

Comparison compare(const Trace& left, const Trace& right, const TimeCheck& time) {
    Comparison comparison;
    KeyNumbers numbers;
    std::vector<int> a, b;
    a.reserve(left.entries.size());
    b.reserve(right.entries.size());
    for (const Entry& entry : left.entries)
        a.push_back(numbers.number(canonical_key(entry)));
    for (const Entry& entry : right.entries)
        b.push_back(numbers.number(canonical_key(entry)));

    auto& steps = comparison.steps;
    std::size_t i = 0, j = 0;
    for (auto [x, y] : align(a, b)) {
        add_gap(left, right, i, x, j, y, steps);
        steps.push_back({Step::Type::Same, x, y});
        i = x + 1;
        j = y + 1;
    }
    add_gap(left, right, i, left.entries.size(), j, right.entries.size(), steps);

    // Both sides count from the system's start, so the lag before the first pair is none.
    std::int64_t lag_before = 0;
    const auto growth = static_cast<std::int64_t>(time.growth_ms);
    const auto ahead = -static_cast<std::int64_t>(time.ahead_ms);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const Step& step = steps[s];
        switch (step.type) {
        case Step::Type::Same: {
            // With the default limits, a lag of 40 followed by 300 is reported, as 260 exceeds
            // 250. Going from 0 to -120 is reported too, but -130 after it is not, since the lag
            // was already below -100.
            std::int64_t lag = lag_ms(left.entries[step.left], right.entries[step.right]);
            if (lag - lag_before > growth || (lag < ahead && lag_before >= ahead))
                comparison.disagreements.push_back({Disagreement::Type::Time, s, 1, lag_before});
            // Moved on even after a report, so growth is measured from the latest agreeing pair
            // and a single jump is reported once.
            lag_before = lag;
            break;
        }
        case Step::Type::Differs:
            comparison.disagreements.push_back({Disagreement::Type::Differs, s, 1});
            break;
        case Step::Type::OnlyLeft:
        case Step::Type::OnlyRight: {
            // The entries nested in it follow it directly, deeper than it.
            bool on_left = step.type == Step::Type::OnlyLeft;
            const auto& entries = on_left ? left.entries : right.entries;
            auto index = [&](const Step& at) { return on_left ? at.left : at.right; };
            int depth = entries[index(step)].depth;
            std::size_t count = 1;
            // One-sided entries at depths 1, 2, 3, 1 make a disagreement of three steps and then
            // another of one step.
            while (s + count < steps.size() && steps[s + count].type == step.type &&
                   index(steps[s + count]) == index(step) + count &&
                   entries[index(steps[s + count])].depth > depth)
                ++count;
            comparison.disagreements.push_back(
                {on_left ? Disagreement::Type::OnlyLeft : Disagreement::Type::OnlyRight, s, count});
            s += count - 1;
            break;
        }
        }
    }
    return comparison;
}

} // namespace differential
