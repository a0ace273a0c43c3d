/*
 * Picks the candidate closest to a name by Levenshtein edit distance over at most the first 64
 * bytes of each, for "did you mean" hints.
 */
#include "script/nearest_name.h"

#include <algorithm>
#include <string_view>

namespace verdigo::script {
namespace {

// The bytes of each name that a hint compares: compared whole, two names of megabytes would take hours.
const std::size_t kComparedNameBytes = 64;

std::size_t EditDistance(std::string_view a, std::string_view b)
{
    // Two rows of the dynamic-programming table suffice: row i holds the distances from the first
    // i bytes of a to every prefix of b. For "ehco" against "echo" the result is 2, from two
    // substitutions.
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

} // namespace

std::string NearestName(const std::string& name, const std::vector<std::string>& candidates)
{
    std::string best;
    std::size_t bestDistance = 0;
    const std::string_view compared = std::string_view(name).substr(0, kComparedNameBytes);
    for (const std::string& candidate : candidates) {
        const std::size_t distance = EditDistance(compared, std::string_view(candidate).substr(0, kComparedNameBytes));
        // Only a strictly smaller distance replaces the current best, so among equal distances the
        // earlier candidate stays.
        if (best.empty() || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace verdigo::script
