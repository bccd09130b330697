// The "did you mean" of a message: among the names that would have been right, the one a
// misspelt name most probably meant.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace emulator {

// Offered the right names one by one, keeps the nearest to the wrong one: a name that differs
// only in case comes first; else the one the fewest edits away (a letter added, left out,
// changed, or two neighbours swapped; case ignored), if those are at most a third of the
// longer name and leave some of it standing. Among equals the first offered wins. A name
// offered that is the wrong one exactly means it was not misspelt: nothing is suggested.
class NearestName {
public:
    explicit NearestName(std::string_view wrong);

    void offer(std::string_view candidate);
    template <typename Names> void offer_all(const Names& names) {
        for (const auto& name : names)
            offer(name);
    }

    std::optional<std::string> best() const { return m_right ? std::nullopt : m_best; }
    // "; did you mean \"name\"?" (without the quotes when `quoted` is false), or nothing.
    std::string did_you_mean(bool quoted = true) const;

private:
    std::string m_wrong; // as written
    std::string m_lower;
    bool m_right = false;
    std::optional<std::string> m_best;
    std::size_t m_best_distance = 0;
};

// The number of edits from `a` to `b`, case ignored: letters added, left out, changed, and
// neighbours swapped.
std::size_t edit_distance(std::string_view a, std::string_view b);

} // namespace emulator
