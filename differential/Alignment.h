// A minimal alignment of two sequences: the longest common subsequence, found by Myers'
// O((N+M)D) difference algorithm in linear space (bisecting on the middle snake).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace differential {

// The pairs (index in left, index in right) of equal elements that the alignment matches,
// both indices increasing; as many as the longest common subsequence has.
std::vector<std::pair<std::size_t, std::size_t>> align(const std::vector<int>& left,
                                                       const std::vector<int>& right);

} // namespace differential
