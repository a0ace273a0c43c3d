#pragma once

#include <string>
#include <vector>

namespace verdigo::script {

// The candidate with the smallest edit distance to `name` (ties: the one listed first), for "did you mean" hints;
// empty when there are no candidates. Names are compared by their first bytes only: the edit distance costs the
// product of the two lengths, and a name of a script or a scene file may run to megabytes.
std::string NearestName(const std::string& name, const std::vector<std::string>& candidates);

} // namespace verdigo::script
