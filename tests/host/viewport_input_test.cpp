// Viewports as windows: world points map back to window points, viewports sit side by side in the host's frame,
// and a press makes its viewport the active one.
#include <gtest/gtest.h>

#include <win32_host.h>

#include "core/host_core.h"

namespace verdigo::host {
namespace {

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
    EXPECT_EQ(&core.GetActiveViewExp(), &left);
    EXPECT_EQ(left.getGW()->getHWnd(), left.Window());
    RECT l;
    RECT r;
    GetWindowRect(left.Window(), &l);
    GetWindowRect(right.Window(), &r);
    EXPECT_EQ(r.left, l.right);
    EXPECT_EQ(r.right - r.left, camera.width);
    EXPECT_EQ(WindowFromPoint(POINT{r.left + 1, r.top + 1}), right.Window());

    Win32InjectMouse(WM_RBUTTONDOWN, POINT{r.left + 5, r.top + 5}, 0);
    Win32InjectMouse(WM_RBUTTONUP, POINT{r.left + 5, r.top + 5}, 0);
    EXPECT_EQ(PumpMessages(), 2);
    EXPECT_EQ(&core.GetActiveViewExp(), &right);
    EXPECT_EQ(GetFocus(), right.Window());
    EXPECT_THROW(core.Viewports().Add("Left", camera), std::invalid_argument);
}

TEST(HostPrompts, PushAndPopAsAStack)
{
    HostCore core;
    core.PushPrompt(L"first");
    core.PushPrompt(L"second");
    core.PopPrompt();
    EXPECT_EQ(core.Prompts(), std::vector<std::wstring>{L"first"});
    core.PopPrompt();
    core.PopPrompt();
    EXPECT_TRUE(core.Prompts().empty());
}

} // namespace
} // namespace verdigo::host
