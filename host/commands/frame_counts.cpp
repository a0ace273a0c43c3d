/*
 * Builds the render line's text from one instance count per frame. Up to kMostFramesListed frames
 * it lists every count; a longer render shows the fewest and most instances in any frame, and the
 * total.
 */
#include "commands/frame_counts.h"

#include <algorithm>
#include <numeric>

namespace verdigo::host {

std::string DescribeFrameCounts(const std::vector<std::size_t>& instancesPerFrame)
{
    const std::size_t frames = instancesPerFrame.size();
    std::string line = std::to_string(frames) + (frames == 1 ? " frame: " : " frames: ");
    if (frames <= kMostFramesListed) {
        for (std::size_t i = 0; i < frames; ++i) line += (i ? ", " : "") + std::to_string(instancesPerFrame[i]);
        return line + " instances";
    }
    // Any vector that reaches this point holds more than kMostFramesListed counts, so both
    // iterators minmax_element returns point at real elements.
    const auto [least, most] = std::minmax_element(instancesPerFrame.begin(), instancesPerFrame.end());
    const std::size_t total = std::accumulate(instancesPerFrame.begin(), instancesPerFrame.end(), std::size_t(0));
    const std::string range = *least == *most ? std::to_string(*most)
                                              : std::to_string(*least) + " to " + std::to_string(*most);
    return line + range + " instances a frame, " + std::to_string(total) + " in all";
}

} // namespace verdigo::host
