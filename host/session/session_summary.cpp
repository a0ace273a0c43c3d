/*
 * Gives the count last set under the label, or nothing when none was set.
 */
#include "session/session_summary.h"

namespace verdigo::host {

std::optional<long long> SessionSummary::Count(const std::string& label) const
{
    const auto found = counts_.find(label);
    if (found == counts_.end()) return std::nullopt;
    return found->second;
}

} // namespace verdigo::host
