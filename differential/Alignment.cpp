/*
 * Matches equal elements by divide and conquer. run() takes off the common ends, asks middle() for
 * a point that a shortest edit path passes through, and calls itself on the ranges before and
 * after that point. Prefix pairs are added before the recursion and suffix pairs after it, so the
 * shared result list grows in increasing order and needs no sorting.
 */
#include "Alignment.h"

#include <cstdint>

namespace differential {

namespace {

using Matches = std::vector<std::pair<std::size_t, std::size_t>>;

// Keeps references only, so both sequences and the result list must outlive it.
class Aligner {
public:
    Aligner(const std::vector<int>& left, const std::vector<int>& right, Matches& matches)
        : m_a(left), m_b(right), m_matches(matches) {}

    // Aligns left[a0, a1) with right[b0, b1). The recursion halves the number of
    // differences at each level, so its depth is about log2 of that number.
    void run(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        // For {1, 2, 3} against {1, 3} this adds (0, 0). The suffix is then 1 long, the right side
        // has nothing left between the ends, so middle() is skipped and (2, 1) is added last.
        while (a0 < a1 && b0 < b1 && m_a[a0] == m_b[b0])
            m_matches.emplace_back(a0++, b0++);
        std::size_t suffix = 0;
        // The suffix is only counted here. Comparing against a1 - suffix and b1 - suffix keeps it
        // from overlapping the prefix.
        while (a0 < a1 - suffix && b0 < b1 - suffix && m_a[a1 - 1 - suffix] == m_b[b1 - 1 - suffix])
            ++suffix;
        if (a0 < a1 - suffix && b0 < b1 - suffix) {
            auto [x, y] = middle(a0, a1 - suffix, b0, b1 - suffix);
            if ((x == a0 && y == b0) || (x == a1 - suffix && y == b1 - suffix)) {
                // Cannot happen once the common ends are gone; kept from looping all the same.
            } else {
                run(a0, x, b0, y);
                run(x, a1 - suffix, y, b1 - suffix);
            }
        }
        for (std::size_t i = suffix; i > 0; --i)
            m_matches.emplace_back(a1 - i, b1 - i);
    }

private:
    // A point on a shortest edit path through the middle of the differences, with the
    // prefix and suffix in common already removed.
    std::pair<std::size_t, std::size_t> middle(std::size_t a0, std::size_t a1, std::size_t b0,
                                               std::size_t b1) {
        // Signed, because diagonals (x - y) and delta go below zero.
        const std::int64_t n = static_cast<std::int64_t>(a1 - a0);
        const std::int64_t m = static_cast<std::int64_t>(b1 - b0);
        // The forward and backward searches share the edits, so each needs at most half of n + m,
        // rounded up: 3 for lengths 3 and 2.
        const std::int64_t max_d = (n + m + 1) / 2;
        const std::int64_t offset = max_d;
        const std::int64_t length = 2 * max_d + 2;
        // Indexed by offset + diagonal, holding the furthest x reached there; -1 marks a diagonal
        // not reached yet.
        std::vector<std::int64_t> forward(static_cast<std::size_t>(length), -1);
        std::vector<std::int64_t> backward(static_cast<std::size_t>(length), -1);
        // A seed on diagonal 1 lets round 0 start at x = 0 without a special case.
        forward[static_cast<std::size_t>(offset + 1)] = 0;
        backward[static_cast<std::size_t>(offset + 1)] = 0;
        const std::int64_t delta = n - m;
        // The number of edits is odd exactly when delta is. An odd total means the searches meet
        // in a forward step, an even one in a backward step.
        const bool odd = (delta % 2) != 0;
        auto a = [&](std::int64_t i) { return m_a[a0 + static_cast<std::size_t>(i)]; };
        auto b = [&](std::int64_t j) { return m_b[b0 + static_cast<std::size_t>(j)]; };
        auto at = [](std::vector<std::int64_t>& v, std::int64_t i) -> std::int64_t& {
            return v[static_cast<std::size_t>(i)];
        };
        std::int64_t k1_start = 0, k1_end = 0, k2_start = 0, k2_end = 0;
        for (std::int64_t d = 0; d < max_d; ++d) {
            for (std::int64_t k1 = -d + k1_start; k1 <= d - k1_end; k1 += 2) {
                std::int64_t k1_offset = offset + k1;
                // Continues from the neighbour that got further: from k1 + 1 x stays and y grows
                // by one, from k1 - 1 x grows by one. The outermost diagonals have one neighbour
                // to come from.
                std::int64_t x1 = (k1 == -d || (k1 != d && at(forward, k1_offset - 1) <
                                                               at(forward, k1_offset + 1)))
                                      ? at(forward, k1_offset + 1)
                                      : at(forward, k1_offset - 1) + 1;
                std::int64_t y1 = x1 - k1;
                while (x1 < n && y1 < m && a(x1) == b(y1)) {
                    ++x1;
                    ++y1;
                }
                at(forward, k1_offset) = x1;
                // Past the right edge the upper diagonals are dropped from later rounds, past the
                // bottom edge the lower ones.
                if (x1 > n) {
                    k1_end += 2;
                } else if (y1 > m) {
                    k1_start += 2;
                } else if (odd) {
                    // The backward search counts from the far ends, so forward diagonal k1 is its
                    // diagonal delta - k1. The two have met when x1 reaches n minus the backward
                    // distance.
                    std::int64_t k2_offset = offset + delta - k1;
                    if (k2_offset >= 0 && k2_offset < length && at(backward, k2_offset) != -1 &&
                        x1 >= n - at(backward, k2_offset))
                        return point(a0, b0, x1, y1);
                }
            }
            for (std::int64_t k2 = -d + k2_start; k2 <= d - k2_end; k2 += 2) {
                std::int64_t k2_offset = offset + k2;
                std::int64_t x2 = (k2 == -d || (k2 != d && at(backward, k2_offset - 1) <
                                                               at(backward, k2_offset + 1)))
                                      ? at(backward, k2_offset + 1)
                                      : at(backward, k2_offset - 1) + 1;
                std::int64_t y2 = x2 - k2;
                // The same walk in mirror image: x2 = 0 compares the last element of the range.
                while (x2 < n && y2 < m && a(n - x2 - 1) == b(m - y2 - 1)) {
                    ++x2;
                    ++y2;
                }
                at(backward, k2_offset) = x2;
                if (x2 > n) {
                    k2_end += 2;
                } else if (y2 > m) {
                    k2_start += 2;
                } else if (!odd) {
                    std::int64_t k1_offset = offset + delta - k2;
                    if (k1_offset >= 0 && k1_offset < length && at(forward, k1_offset) != -1) {
                        std::int64_t x1 = at(forward, k1_offset);
                        std::int64_t y1 = offset + x1 - k1_offset;
                        // With {1, 2} against {3, 1}, round 1 goes forward to (1, 2) and backward
                        // by x2 = 2. As 1 >= 2 - 2, the split is (1, 2): {1} against {3, 1}, then
                        // {2} against nothing.
                        if (x1 >= n - x2)
                            return point(a0, b0, x1, y1);
                    }
                }
            }
        }
        // Nothing in common: the whole of one side against the whole of the other.
        return {a1, b0};
    }

    static std::pair<std::size_t, std::size_t> point(std::size_t a0, std::size_t b0, std::int64_t x,
                                                     std::int64_t y) {
        // Turns a position within the range into indices of the full sequences.
        return {a0 + static_cast<std::size_t>(x), b0 + static_cast<std::size_t>(y)};
    }

    const std::vector<int>& m_a;
    const std::vector<int>& m_b;
    Matches& m_matches;
};

} // namespace

std::vector<std::pair<std::size_t, std::size_t>> align(const std::vector<int>& left,
                                                       const std::vector<int>& right) {
    Matches matches;
    Aligner(left, right, matches).run(0, left.size(), 0, right.size());
    return matches;
}

} // namespace differential
