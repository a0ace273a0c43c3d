#pragma once

#include <string>
#include <vector>

namespace verdigo::script {

// The candidate with the smallest edit distance to `name` (ties: the one listed first), for "did you mean" hints;
// empty when there are no candidates.
std::string NearestName(const std::string& name, const std::vector<std::string>& candidates);

} // namespace verdigo::script
