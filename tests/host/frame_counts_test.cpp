// The render line lists each frame's instances for a few frames and sums up a longer render, so that a render of
// 1000 frames does not print 1000 counts on one line.
#include "commands/frame_counts.h"

#include <gtest/gtest.h>

namespace verdigo::host {
namespace {

TEST(FrameCounts, AFewFramesAreListedAndMoreAreSummedUp)
{
    std::vector<std::size_t> listed(kMostFramesListed, 4);
    listed[1] = 6;
    std::vector<std::size_t> summed = listed;
    summed.push_back(3);
    const struct {
        std::vector<std::size_t> counts;
        std::string line;
    } cases[] = {
        {{0}, "1 frame: 0 instances"},
        {{5, 5, 6}, "3 frames: 5, 5, 6 instances"},
        {listed, "10 frames: 4, 6, 4, 4, 4, 4, 4, 4, 4, 4 instances"},
        {summed, "11 frames: 3 to 6 instances a frame, 45 in all"},
        {std::vector<std::size_t>(1000, 7), "1000 frames: 7 instances a frame, 7000 in all"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.counts.size());
        EXPECT_EQ(DescribeFrameCounts(row.counts), row.line);
    }
}

} // namespace
} // namespace verdigo::host
