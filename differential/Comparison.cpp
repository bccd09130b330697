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

std::uint64_t distance(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : b - a;
}

} // namespace

Comparison compare(const Trace& left, const Trace& right, std::uint64_t tolerance_ms) {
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

    for (std::size_t s = 0; s < steps.size(); ++s) {
        const Step& step = steps[s];
        switch (step.type) {
        case Step::Type::Same:
            if (distance(left.entries[step.left].time_ms, right.entries[step.right].time_ms) >
                tolerance_ms)
                comparison.disagreements.push_back({Disagreement::Type::Time, s, 1});
            break;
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
