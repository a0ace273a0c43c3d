// Picking the scatter object: the icon before any instance, instances in list order, dots against box edges, and
// the render limits put back on every way out.
#include "display_fixture.h"

namespace verdigo::test {

namespace {

using Kind = host::GraphicsCall::Kind;
// The node at -100,-50 shows at window 220,290 in the top view (one unit per pixel, y up the screen).
const IPoint2 kNodeWindow(220, 290);
// kInstanceAt shows at kInstanceWindow; with the box's half-width of 10 at one unit per pixel, its
// right edge lies 10 pixels further right, at x = 430.
const Point3 kInstanceAt(100.0f, 100.0f, 0.0f);
const IPoint2 kInstanceWindow(420, 140);
const IPoint2 kInstanceEdgeWindow(430, 140);
// The pick reaches 3 pixels past the box's right edge, and no further.
const IPoint2 kThreePixelsOutside(433, 140);
const IPoint2 kFourPixelsOutside(434, 140);
// Far from both the icon and any instance, so every pick there misses.
const IPoint2 kEmptyWindow(600, 20);

class HitTestTest : public DisplayTest {
protected:
    void AddBox(const Point3& at)
    {
        // A cube 20 units wide around the instance, so its edges sit 10 pixels from the instance's
        // window point.
        InstanceRecord record = InstanceAt(at);
        record.bounds = Box3(Point3(-10, -10, -10), Point3(10, 10, 10));
        object->AddInstance(record);
    }
    // Counts ClearHitCode calls, which come once for the icon and once more for each instance
    // drawn for the pick.
    size_t Clears() { return CallsOf(Kind::ClearHitCode).size(); }
};

TEST_F(HitTestTest, IconIsTestedFirstAndEndsTheTest)
{
    SetInt(pb_displayMode, 0);
    AddBox(kNodePosition);
    EXPECT_EQ(HitAt(kNodeWindow), TRUE);
    // Limits are set for picking first, then the icon is drawn; the trace ends with the limits put
    // back, and no instance is ever drawn after the icon hits.
    std::vector<std::string> expected{"limits 0x1021", "region", "tm node", "clear"};
    Append(expected, IconTrace());
    Append(expected, {"marker 1", "limits 0x22"});
    EXPECT_EQ(Trace(), expected);
}

TEST_F(HitTestTest, InstancesAreTestedInListOrderUntilTheFirstHit)
{
    SetInt(pb_displayMode, 0);
    AddBox(Point3(-200, 100, 0));
    AddBox(kInstanceAt);
    // The second and third boxes overlap, so a hit on the second must stop the loop before the
    // third is drawn.
    AddBox(kInstanceAt);
    EXPECT_EQ(HitAt(kInstanceWindow), 1);
    EXPECT_EQ(Clears(), 3u) << "the icon, the first instance and the second; the third is never drawn";
    EXPECT_EQ(CallsOf(Kind::Marker).size(), 3u);
}

TEST_F(HitTestTest, DotsAreHitAtTheirPositionBoxesAtTheirEdges)
{
    const struct {
        int displayMode;
        IPoint2 point;
        int expected;
    } cases[] = {
        {0, kInstanceWindow, 1},     {0, kInstanceEdgeWindow, 0}, {1, kInstanceWindow, 0},
        {1, kInstanceEdgeWindow, 1}, {2, kInstanceEdgeWindow, 1}, {3, kInstanceEdgeWindow, 1},
        {3, kInstanceWindow, 0},     {0, kEmptyWindow, 0},        {2, kEmptyWindow, 0},
        {1, kThreePixelsOutside, 1}, {1, kFourPixelsOutside, 0},
    };
    // One box serves every row; only the display mode changes between rows.
    AddBox(kInstanceAt);
    for (const auto& c : cases) {
        SetInt(pb_displayMode, c.displayMode);
        EXPECT_EQ(HitAt(c.point), c.expected) << "mode " << c.displayMode << " at " << c.point.x << "," << c.point.y;
    }
}

TEST_F(HitTestTest, BoxTestDrawsTwelveEdgesAndEightCorners)
{
    SetInt(pb_displayMode, 1);
    AddBox(kInstanceAt);
    HitAt(kEmptyWindow);
    std::vector<std::string> expected{"tm I", "clear"};
    // Each of the cube's 12 edges is drawn as a two-point polyline.
    expected.insert(expected.end(), 12, "polyline 2");
    expected.insert(expected.end(), 8, "marker 0");
    expected.push_back("limits 0x22");
    const std::vector<std::string> trace = Trace();
    ASSERT_GE(trace.size(), expected.size());
    // Only the tail is compared, because the icon's drawing comes first in the trace.
    EXPECT_EQ(std::vector<std::string>(trace.end() - static_cast<long>(expected.size()), trace.end()), expected);
}

TEST_F(HitTestTest, LimitsAreRestoredOnEveryPath)
{
    const struct {
        const char* path;
        bool withInstance;
        int displayMode;
        IPoint2 point;
    } cases[] = {
        {"icon hit", true, 0, kNodeWindow},          {"no instances", false, 0, kEmptyWindow},
        {"dot hit", true, 0, kInstanceWindow},       {"box hit", true, 1, kInstanceEdgeWindow},
        {"dot miss", true, 0, kEmptyWindow},         {"box miss", true, 2, kEmptyWindow},
    };
    for (const auto& c : cases) {
        // Each row starts from an empty instance list and an empty call log, so the last traced
        // call belongs to this row's pick alone.
        object->instances.clear();
        if (c.withInstance) AddBox(kInstanceAt);
        SetInt(pb_displayMode, c.displayMode);
        viewport.Graphics().ClearCalls();
        HitAt(c.point);
        EXPECT_EQ(Trace().back(), "limits 0x22") << c.path;
        EXPECT_EQ(viewport.Graphics().getRndLimits(), host::kDefaultRenderLimits) << c.path;
    }
}

TEST_F(HitTestTest, NothingIsTestedWithoutNodeViewportWindowOrPoint)
{
    class NoWindowViewport : public host::HostViewport {
    public:
        // Sees the same top view, so the only difference from the working viewport is the missing
        // graphics window.
        NoWindowViewport() : HostViewport(TopCamera()) {}
        GraphicsWindow* getGW() override { return nullptr; }
    } windowless;
    AddBox(kNodePosition);
    IPoint2 point = kNodeWindow;
    // Each call drops one input (node, point, viewport, window); each must return 0.
    EXPECT_EQ(object->HitTest(0, nullptr, HITTYPE_POINT, 0, 0, &point, &viewport), 0);
    EXPECT_EQ(object->HitTest(0, node, HITTYPE_POINT, 0, 0, nullptr, &viewport), 0);
    EXPECT_EQ(object->HitTest(0, node, HITTYPE_POINT, 0, 0, &point, nullptr), 0);
    EXPECT_EQ(object->HitTest(0, node, HITTYPE_POINT, 0, 0, &point, &windowless), 0);
    // A closed viewport must also refuse the pick, and the empty call log shows that none of these
    // picks reached the graphics window.
    viewport.Close();
    EXPECT_EQ(HitAt(kNodeWindow), 0);
    EXPECT_TRUE(Calls().empty());
}

} // namespace

} // namespace verdigo::test
