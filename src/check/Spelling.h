// How far apart two names are, for the checker's "did you mean" hints: a typo is usually one letter
// wrong, missing or extra.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quintora {

// The number of single-letter insertions, deletions and substitutions that turn `a` into `b`.
std::size_t editDistance(const std::string& a, const std::string& b);

// The candidate closest to `name` (the first of equally close ones); empty when there is none.
std::string nearestName(const std::string& name, const std::vector<std::string>& candidates);

}  // namespace quintora
