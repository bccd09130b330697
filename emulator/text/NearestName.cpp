/*
 * Finds the likeliest meant name for a misspelt one by edit distance. Each candidate offered is
 * measured against the wrong name and replaces the best so far only if strictly nearer, so one
 * pass in the caller's order is enough and only the best is kept.
 */
#include "NearestName.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace emulator {

namespace {

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

} // namespace

// The optimal string alignment distance: Levenshtein's, with a swap of two neighbours as one
// edit. Three rows are enough.
std::size_t edit_distance(std::string_view a_text, std::string_view b_text) {
    const std::string a = lower(a_text);
    const std::string b = lower(b_text);
    // While row i is filled, `before`, `last` and `row` hold the distances from the first i-2, i-1
    // and i letters of `a` to each prefix of `b`.
    std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + changed});
            // Two swapped neighbours cost one edit on top of the row two above, so "shwo" is 1
            // from "show", not 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        // After both swaps `last` is the row just filled and `before` the one above it; `row` is
        // left with stale cells, each overwritten before it is read.
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

NearestName::NearestName(std::string_view wrong) : m_wrong(wrong), m_lower(lower(wrong)) {}

void NearestName::offer(std::string_view candidate) {
    // Compared with case, so a name that differs only in case is still suggested, at distance 0.
    if (candidate == m_wrong)
        m_right = true;
    std::size_t distance = edit_distance(m_lower, candidate);
    std::size_t longer = std::max(m_lower.size(), candidate.size());
    std::size_t shorter = std::min(m_lower.size(), candidate.size());
    // "shwo" for "show" is near, as the limit is max(1, 4/3) = 1; "a" for "b" is also one edit,
    // but not less than the shorter length of 1, so it is refused.
    bool near = distance <= std::max<std::size_t>(1, longer / 3) && distance < shorter;
    if (!near || (m_best && distance >= m_best_distance))
        return;
    m_best = std::string(candidate);
    m_best_distance = distance;
}

std::string NearestName::did_you_mean(bool quoted) const {
    std::optional<std::string> name = best();
    if (!name)
        return "";
    return quoted ? "; did you mean \"" + *name + "\"?" : "; did you mean " + *name + "?";
}

} // namespace emulator
