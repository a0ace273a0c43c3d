// The session's checks of a viewport's picture: pixel counts pass at their bounds and fail one past them.
#include "session_commands_fixture.h"

namespace verdigo::test {
namespace {

using DisplayCommands = SessionCommandsTest;

// An empty viewport of 4 x 3 pixels: no pixel drawn, all twelve in the background colour.
TEST_F(DisplayCommands, PixelCountsHoldAtTheirBounds)
{
    ASSERT_TRUE(Run("viewport V width=4 height=3\n").ok);
    ExpectOutcomes({
        {"expect-pixels V min=0", ""},
        {"expect-pixels V", "s.vds:1: expected drawn pixels at least 1, got 0"},
        {"expect-pixels V max=0", ""},
        {"expect-pixels V color=3D3D42 min=12 max=12", ""},
        {"expect-pixels V color=3D3D42 min=13", "s.vds:1: expected pixels of colour 3D3D42 at least 13, got 12"},
        {"expect-pixels V color=3D3D42 max=11", "s.vds:1: expected pixels of colour 3D3D42 at most 11, got 12"},
    });
}

} // namespace
} // namespace verdigo::test
