// Viewports as windows: world points map back to window points, viewports sit side by side in the host's frame,
// and a press makes its viewport the active one.
#include <gtest/gtest.h>

#include <win32_host.h>

#include <algorithm>

#include "core/host_core.h"
#include "scene/mesh_object.h"
#include "scene/primitives.h"

namespace verdigo::host {
namespace {

// For both cameras, each pixel's ray followed 123 units out must project back to that exact pixel,
// so the two mappings invert each other at whole pixels.
TEST(HostViewportWindow, WorldPointsMapBackToTheirWindowPoints)
{
    Camera perspective;
    for (const Camera& camera : {perspective, TopDownCamera(640)}) {
        HostViewport viewport(camera);
        for (const IPoint2 window : {IPoint2(0, 0), IPoint2(320, 240), IPoint2(600, 17), IPoint2(13, 470)}) {
            Ray ray;
            viewport.MapScreenToWorldRay(static_cast<float>(window.x), static_cast<float>(window.y), ray);
            IPoint2 back;
            ASSERT_TRUE(viewport.MapWorldToScreen(ray.p + ray.dir * 123.0f, back));
            EXPECT_EQ(back, window);
        }
    }
    HostViewport viewport(perspective);
    IPoint2 unused;
    EXPECT_FALSE(viewport.MapWorldToScreen(perspective.position * 2.0f, unused)) << "behind the camera";
}

TEST(HostViewportWindow, ViewportsSitSideBySideAndAPressActivates)
{
    HostCore core;
    EXPECT_FALSE(core.GetActiveViewExp().IsAlive()) << "no viewport yet";
    Camera camera;
    HostViewport& left = core.Viewports().Add("Left", camera);
    HostViewport& right = core.Viewports().Add("Right", camera);
    // The first viewport added becomes the active one before any input.
    EXPECT_EQ(&core.GetActiveViewExp(), &left);
    EXPECT_EQ(left.getGW()->getHWnd(), left.Window());
    RECT l;
    RECT r;
    GetWindowRect(left.Window(), &l);
    GetWindowRect(right.Window(), &r);
    // The right viewport starts where the left one ends and is as wide as its camera's image.
    EXPECT_EQ(r.left, l.right);
    EXPECT_EQ(r.right - r.left, camera.width);
    EXPECT_EQ(WindowFromPoint(POINT{r.left + 1, r.top + 1}), right.Window());

    // A right press and release inside the right viewport are pumped as two messages, and they
    // move activation and keyboard focus there.
    Win32InjectMouse(WM_RBUTTONDOWN, POINT{r.left + 5, r.top + 5}, 0);
    Win32InjectMouse(WM_RBUTTONUP, POINT{r.left + 5, r.top + 5}, 0);
    EXPECT_EQ(PumpMessages(), 2);
    EXPECT_EQ(&core.GetActiveViewExp(), &right);
    EXPECT_EQ(GetFocus(), right.Window());
    // A name already in the set is refused.
    EXPECT_THROW(core.Viewports().Add("Left", camera), std::invalid_argument);
}

// A session turns viewport redraws on; a bare core (unit tests, benchmarks) only counts RedrawViews. The views draw
// without recording their calls, which nothing in a session reads.
TEST(HostViewportWindow, RedrawViewsRedrawsEveryViewportOnlyWhenTurnedOn)
{
    HostCore core;
    HostViewport& left = core.Viewports().Add("Left", TopDownCamera(640));
    HostViewport& right = core.Viewports().Add("Right", TopDownCamera(640));
    core.AddNode(L"Box", new HostMeshObject(MakeBoxMesh(100, 100, 100)));
    // A pixel counts as drawn when it differs from the packed background colour.
    const uint32_t background = PackColor(kViewportBackground);
    const auto drawn = [&](const HostViewport& viewport) {
        const std::vector<uint32_t>& pixels = viewport.Image().Pixels();
        return std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != background; });
    };
    // Before SetViewportRedraw(true), a redraw is only counted: nothing is drawn, yet the count
    // becomes 1.
    core.RedrawViews(0);
    EXPECT_EQ(drawn(left), 0);
    EXPECT_EQ(core.RedrawCount(), 1);
    core.SetViewportRedraw(true);
    core.RedrawViews(0);
    EXPECT_GT(drawn(left), 0);
    // Both viewports share the same camera and scene, so they draw the same number of pixels.
    EXPECT_EQ(drawn(right), drawn(left));
    EXPECT_EQ(core.RedrawCount(), 2);
    EXPECT_TRUE(left.Graphics().Calls().empty()) << "a session's viewports keep no record of what they draw";
}

TEST(HostPrompts, PushAndPopAsAStack)
{
    HostCore core;
    core.PushPrompt(L"first");
    core.PushPrompt(L"second");
    core.PopPrompt();
    EXPECT_EQ(core.Prompts(), std::vector<std::wstring>{L"first"});
    core.PopPrompt();
    // A pop with nothing pushed is expected to leave the stack empty rather than fail.
    core.PopPrompt();
    EXPECT_TRUE(core.Prompts().empty());
}

} // namespace
} // namespace verdigo::host
