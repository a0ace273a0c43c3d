// The host's pick modes: the calls a mode receives, in order, as the host starts, drives and ends it from viewport
// input; and the nodes under a window point, nearest first, through a filter.
#include <gtest/gtest.h>

#include <win32_host.h>

#include <string>
#include <vector>

#include "core/host_core.h"
#include "scene/mesh_object.h"
#include "scene/primitives.h"

namespace verdigo::host {
namespace {

// Records every call; Pick and RightClick answer as told.
class RecordingMode : public PickModeCallback {
public:
    // Each entry starts with the mode's name, so two modes writing into one shared `calls` vector
    // stay apart in the recorded order; that vector must outlive the mode, which holds only a
    // reference to it.
    explicit RecordingMode(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}
    BOOL HitTest(IObjParam*, HWND, ViewExp*, IPoint2 m, int) override
    {
        calls_.push_back(name_ + " HitTest " + std::to_string(m.x) + "," + std::to_string(m.y));
        return TRUE;
    }
    BOOL Pick(IObjParam*, ViewExp*) override
    {
        calls_.push_back(name_ + " Pick");
        return pickEnds;
    }
    BOOL RightClick(IObjParam*, ViewExp*) override
    {
        calls_.push_back(name_ + " RightClick");
        return rightClickEnds;
    }
    void EnterMode(IObjParam*) override { calls_.push_back(name_ + " EnterMode"); }
    void ExitMode(IObjParam*) override { calls_.push_back(name_ + " ExitMode"); }

    // The answers Pick and RightClick give back; the test sets pickEnds on `second` so that its
    // first pick ends it, while `first` runs on until a right click or a switch.
    BOOL pickEnds = FALSE;
    BOOL rightClickEnds = TRUE;

private:
    std::string name_;
    std::vector<std::string>& calls_;
};

class HostPickModes : public ::testing::Test {
protected:
    // Gives a 640-unit top-down view; `viewport` points into the core's own list and is used by
    // Mouse and the picking test.
    void SetUp() override { viewport = &core.Viewports().Add("Top", TopDownCamera(640)); }
    // Takes client coordinates, turns them into screen ones, injects the message and pumps the
    // queue, so the mode's calls are recorded before the next step runs.
    void Mouse(UINT message, int x, int y)
    {
        POINT screen{x, y};
        ClientToScreen(viewport->Window(), &screen);
        Win32InjectMouse(message, screen, 0);
        PumpMessages();
    }
    HostCore core;
    HostViewport* viewport = nullptr;
    std::vector<std::string> calls;
};

TEST_F(HostPickModes, AModeIsEnteredDrivenByViewportInputAndExitedOnce)
{
    RecordingMode first("first", calls);
    RecordingMode second("second", calls);
    second.pickEnds = TRUE;
    core.SetPickMode(&first);
    Mouse(WM_MOUSEMOVE, 10, 20);
    Mouse(WM_LBUTTONDOWN, 11, 21);
    Mouse(WM_LBUTTONUP, 11, 21);
    core.SetPickMode(&second);
    Mouse(WM_LBUTTONDOWN, 12, 22);
    Mouse(WM_LBUTTONUP, 12, 22);
    // After its pick has ended `second`, this move reaches no mode, which is why no "HitTest
    // 13,23" is expected.
    Mouse(WM_MOUSEMOVE, 13, 23);
    core.SetPickMode(&first);
    Mouse(WM_RBUTTONDOWN, 14, 24);
    Mouse(WM_RBUTTONUP, 14, 24);
    core.ClearPickMode();
    // Switching modes exits the running one before the next is entered, and only the left-button
    // down adds a HitTest, not its button up.
    const std::vector<std::string> expected = {
        "first EnterMode",  "first HitTest 10,20",  "first HitTest 11,21", "first Pick",
        "first ExitMode",   "second EnterMode",     "second HitTest 12,22", "second Pick",
        "second ExitMode",  "first EnterMode",      "first RightClick",     "first ExitMode",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(core.PickModes().Running(), nullptr);
}

TEST_F(HostPickModes, NodesUnderAPointComeNearestFirstAndThroughTheFilter)
{
    // The box and the ground both lie under the origin; the box's top is nearer the camera, and
    // the helper has no mesh to hit.
    HostNode* ground = core.AddNode(L"Ground", new HostMeshObject(MakeBoxMesh(400, 400, 1)));
    HostNode* box = core.AddNode(L"Box", new HostMeshObject(MakeBoxMesh(20, 20, 20)));
    core.AddNode(L"Point", new HostHelperObject());
    // On the line of sight but behind the camera, which looks down from z = 500: never under the point.
    HostNode* behind = core.AddNode(L"Behind", new HostMeshObject(MakeBoxMesh(20, 20, 20)));
    behind->SetNodeTM(TransMatrix(Point3(0, 0, 600)));
    IPoint2 centre;
    viewport->MapWorldToScreen(Point3(0, 0, 0), centre);
    EXPECT_EQ(viewport->NodesUnder(core.GetRootNode(), 0, centre), (std::vector<INode*>{box, ground}));
    EXPECT_EQ(viewport->GetClosestHit(), box);
    EXPECT_EQ(core.PickNode(viewport->Window(), centre), box);

    struct NotTheBox : PickNodeCallback {
        INode* box;
        BOOL Filter(INode* node) override { return node != box; }
    } filter;
    filter.box = box;
    EXPECT_EQ(core.PickNode(viewport->Window(), centre, &filter), ground);
    EXPECT_EQ(core.PickNode(viewport->Window(), IPoint2(5, 5), &filter), nullptr) << "off the ground";
    // The frame window belongs to no viewport, so no node is picked even at the centre's
    // coordinates.
    EXPECT_EQ(core.PickNode(core.Windows().Frame(), centre), nullptr) << "not a viewport's window";
}

} // namespace
} // namespace verdigo::host
