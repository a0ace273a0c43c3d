#pragma once
// The render line's instances per frame, as the render command prints it and the summary keeps it.
#include <cstddef>
#include <string>
#include <vector>

namespace verdigo::host {

// Up to this many frames, each frame's count is listed; a longer render is summed up so that its line stays short.
constexpr std::size_t kMostFramesListed = 10;

// "3 frames: 5, 5, 6 instances"; beyond kMostFramesListed frames the fewest and most of a frame and the total,
// "11 frames: 4 to 6 instances a frame, 55 in all" ("11 frames: 5 instances a frame, 55 in all" when all are equal).
std::string DescribeFrameCounts(const std::vector<std::size_t>& instancesPerFrame);

} // namespace verdigo::host
