// The paint mouse state machine, called as the viewport mouse hook calls it.
#include <cmath>
#include <limits>
#include <vector>

#include "paint_test_support.h"
#include "plugin/param_block.h"

namespace verdigo::test {
namespace {

const int kLeft = MOUSE_LBUTTON;
const int kShiftLeft = MOUSE_SHIFT | MOUSE_LBUTTON;
// World points on the terrain (which ends at x = 200) and beyond it.
const Point3 kOrigin(0, 0, 0);
const Point3 kOff(300, 0, 0);

class PaintMouseProc : public PaintTest {
protected:
    void SetUp() override
    {
        PaintTest::SetUp();
        Set(pb_spacing, 40);
    }
};

struct SingleStep {
    const char* event;
    int msg;
    int flags;
    Point3 at;
    int placedAfter;  // instances in all after the step
    bool anchorValid;
    bool shiftPressValid;
    bool consumed;
};

// One Single-mode session: clicks, drags, releases and a Shift line chain, each step's effect as one row.
const SingleStep kSingleSession[] = {
    {"press on the surface places one", MOUSE_POINT, kLeft, kOrigin, 1, false, false, true},
    {"press again while consumed", MOUSE_POINT, kLeft, kOrigin, 1, false, false, true},
    {"drag less than the spacing", MOUSE_MOVE, kLeft, Point3(30, 0, 0), 1, false, false, true},
    {"drag exactly a spacing away", MOUSE_MOVE, kLeft, Point3(40, 0, 0), 2, false, false, true},
    {"drag on, less than a spacing from there", MOUSE_MOVE, kLeft, Point3(45, 0, 0), 2, false, false, true},
    {"release clears the press", MOUSE_MOVE, 0, Point3(45, 0, 0), 2, false, false, false},
    {"press off the surfaces", MOUSE_POINT, kLeft, kOff, 2, false, false, false},
    {"drag onto the surface places at once", MOUSE_MOVE, kLeft, Point3(100, 50, 0), 3, false, false, true},
    {"release", MOUSE_MOVE, 0, Point3(100, 50, 0), 3, false, false, false},
    {"Shift press on the surface", MOUSE_POINT, kShiftLeft, Point3(-100, 0, 0), 3, false, true, true},
    {"Shift drag places nothing", MOUSE_MOVE, kShiftLeft, Point3(-90, 0, 0), 3, false, true, true},
    {"Shift release sets the anchor", MOUSE_MOVE, MOUSE_SHIFT, Point3(-100, 0, 0), 3, true, false, false},
    {"Shift press a line away", MOUSE_POINT, kShiftLeft, Point3(0, 100, 0), 3, true, true, true},
    // 141.4 long at spacing 40: points at 0, 40, 80, 120 and the end point.
    {"Shift release builds the line", MOUSE_MOVE, MOUSE_SHIFT, Point3(0, 100, 0), 8, true, false, false},
    {"free move with Shift keeps the anchor", MOUSE_FREEMOVE, MOUSE_SHIFT, Point3(10, 10, 0), 8, true, false, false},
    {"free move without Shift drops it", MOUSE_FREEMOVE, 0, Point3(10, 10, 0), 8, false, false, false},
    {"Shift press", MOUSE_POINT, kShiftLeft, kOrigin, 8, false, true, true},
    {"release without Shift cancels", MOUSE_MOVE, 0, kOrigin, 8, false, false, false},
    {"Shift press off the surfaces", MOUSE_POINT, kShiftLeft, kOff, 8, false, false, false},
    {"its release does nothing", MOUSE_MOVE, MOUSE_SHIFT, kOff, 8, false, false, false},
    // No move comes between a Shift release and the next press, and no Shift key goes up: the press itself ends
    // the chain, on the surfaces and off them.
    {"Shift press for a new anchor", MOUSE_POINT, kShiftLeft, kOrigin, 8, false, true, true},
    {"its release sets it", MOUSE_MOVE, MOUSE_SHIFT, kOrigin, 8, true, false, false},
    {"a plain press off the surfaces drops it", MOUSE_POINT, kLeft, kOff, 8, false, false, false},
    {"release off the surfaces", MOUSE_MOVE, 0, kOff, 8, false, false, false},
    {"Shift press for another anchor", MOUSE_POINT, kShiftLeft, kOrigin, 8, false, true, true},
    {"its release sets it", MOUSE_MOVE, MOUSE_SHIFT, kOrigin, 8, true, false, false},
    {"a plain press on the surface places and drops it", MOUSE_POINT, kLeft, Point3(50, 50, 0), 9, false, false,
     true},
};

TEST_F(PaintMouseProc, SingleModeSessionStepByStep)
{
    object->StartSingle();
    for (const SingleStep& s : kSingleSession) {
        SCOPED_TRACE(s.event);
        EXPECT_EQ(Proc(s.msg, s.flags, WindowOf(s.at)), 1);
        EXPECT_EQ(Count(), s.placedAfter);
        EXPECT_EQ(MouseProc().anchorValid, s.anchorValid);
        EXPECT_EQ(MouseProc().shiftPressValid, s.shiftPressValid);
        EXPECT_EQ(MouseProc().consumed, s.consumed);
    }
    EXPECT_EQ(Proc(MOUSE_PROPCLICK, 0, WindowOf(kOrigin)), 0);
    EXPECT_FALSE(object->painting);
}

TEST_F(PaintMouseProc, SingleLinePlacesOnTheSegmentAndLogs)
{
    object->StartSingle();
    const long mark = LogSize();
    Proc(MOUSE_POINT, kShiftLeft, WindowOf(Point3(-100, 0, 0)));
    Proc(MOUSE_MOVE, MOUSE_SHIFT, WindowOf(Point3(-100, 0, 0)));
    Proc(MOUSE_POINT, kShiftLeft, WindowOf(Point3(0, 0, 0)));
    Proc(MOUSE_MOVE, MOUSE_SHIFT, WindowOf(Point3(0, 0, 0)));
    ASSERT_EQ(Count(), 4);  // 0, 40, 80 and the end point at 100
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(object->instances[i].tm.GetTrans().x, -100 + 40 * i, 1e-3);
    EXPECT_NEAR(object->instances[3].tm.GetTrans().x, 0, 1e-3);
    EXPECT_TRUE(HasLogLine(mark, "  [UP] Single Shift-line anchor stored: m=(220,240) pos=(-100.0,0.0,0.0)"));
    EXPECT_TRUE(HasLogLine(mark, "  [UP] Single Shift-line build chained: from=(-100.0,0.0,0.0) to=(0.0,0.0,0.0)"));
    EXPECT_TRUE(HasLogLine(mark, "  Single Shift-line complete: len=100.000 spacing=40.000 placed=4"));
}

// What comes between a Shift click at A and one at B in Single mode; no key message reaches the keyboard hook, so
// only the mouse can end the chain. A move or release without Shift ends it, as a press without Shift does.
TEST_F(PaintMouseProc, SingleModeMovesAndReleasesWithoutShiftEndTheLineChain)
{
    const Point3 a(-100, 0, 0), b(0, 0, 0), between(-50, 50, 0);
    const int kLineFromAToB = 4;  // 0, 40, 80 and the end point at 100
    struct Event {
        int msg;
        int flags;
        Point3 at;
    };
    const struct {
        const char* interlude;
        std::vector<Event> events;
        int placed;
    } cases[] = {
        {"a free move with Shift keeps it", {{MOUSE_FREEMOVE, MOUSE_SHIFT, between}}, kLineFromAToB},
        {"a free move without Shift", {{MOUSE_FREEMOVE, 0, between}}, 0},
        {"a Shift press released without Shift", {{MOUSE_POINT, kShiftLeft, between}, {MOUSE_MOVE, 0, between}}, 0},
        {"a Shift press off the surfaces, released there without Shift",
         {{MOUSE_POINT, kShiftLeft, kOff}, {MOUSE_MOVE, 0, kOff}},
         0},
        {"a Shift press off the surfaces, dragged without Shift and released with it",
         {{MOUSE_POINT, kShiftLeft, kOff}, {MOUSE_MOVE, kLeft, kOff}, {MOUSE_MOVE, MOUSE_SHIFT, kOff}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interlude);
        object->instances.clear();
        object->StartSingle();
        Proc(MOUSE_POINT, kShiftLeft, WindowOf(a));
        Proc(MOUSE_MOVE, MOUSE_SHIFT, WindowOf(a));
        for (const Event& e : c.events) Proc(e.msg, e.flags, WindowOf(e.at));
        Proc(MOUSE_POINT, kShiftLeft, WindowOf(b));
        Proc(MOUSE_MOVE, MOUSE_SHIFT, WindowOf(b));
        EXPECT_EQ(Count(), c.placed);
        Proc(MOUSE_PROPCLICK, 0, WindowOf(b));
    }
}

TEST_F(PaintMouseProc, SpacingZeroDragsEveryThousandth)
{
    Set(pb_spacing, 0);
    object->StartSingle();
    Proc(MOUSE_POINT, kLeft, WindowOf(kOrigin));
    for (int x = 1; x <= 5; ++x) Proc(MOUSE_MOVE, kLeft, WindowOf(Point3(static_cast<float>(x), 0, 0)));
    EXPECT_EQ(Count(), 6);
    Proc(MOUSE_MOVE, 0, WindowOf(Point3(5, 0, 0)));

    // Zoomed in until a pixel is 0.0005 units: a drag of one pixel is too short, one of three places.
    object->instances.clear();
    viewport = &core.Viewports().Add("Close", host::TopDownCamera(0.32f));
    core.Viewports().Activate(*viewport);
    Proc(MOUSE_POINT, kLeft, IPoint2(320, 240));
    Proc(MOUSE_MOVE, kLeft, IPoint2(321, 240));
    EXPECT_EQ(Count(), 1);
    Proc(MOUSE_MOVE, kLeft, IPoint2(323, 240));
    EXPECT_EQ(Count(), 2);
}

// A cursor ray that misses the surfaces and falls towards z = 0 by more than 0.0001 per unit puts the brush where
// it meets that plane, however far; one that falls less is taken as level, and the brush stays 200 along it.
TEST_F(PaintMouseProc, ARayAlmostLevelWithTheGroundMeetsItOnlyWhenItFallsMoreThan00001)
{
    const struct {
        float fall;  // d.z of the ray, from a level orthographic camera tilted down
        bool onGround;
    } cases[] = {{-0.0002f, true}, {-0.00005f, false}};
    object->StartPaint();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fall);
        host::Camera level;
        level.position = Point3(0, -300, 50);
        level.target = Point3(0, 0, 50 + 300 * c.fall);
        level.orthoWidth = 640;
        viewport = &core.Viewports().Add(c.onGround ? "Falling" : "Level", level);
        core.Viewports().Activate(*viewport);
        const IPoint2 centre(320, 240);
        Ray ray;
        viewport->MapScreenToWorldRay(static_cast<float>(centre.x), static_cast<float>(centre.y), ray);
        ASSERT_NEAR(ray.dir.z, c.fall, 0.00001f);
        Proc(MOUSE_FREEMOVE, 0, centre);
        EXPECT_FALSE(object->onSurf);
        if (c.onGround) {
            EXPECT_NEAR(object->brushPos.z, 0, 1e-2);
            EXPECT_GT(object->brushPos.y, 200000.0f);
            EXPECT_EQ(object->brushNormal, Point3(0, 0, 1));
        } else {
            EXPECT_NEAR(Length(object->brushPos - (ray.p + ray.dir * 200.0f)), 0.0f, 1e-3f);
        }
    }
}

// Seen from high above a terrain 1000 times wider (one pixel is 1000 units), an infinite spacing or brush radius in
// the block acts as 100000: drags place again past it, and Erase keeps what lies beyond it.
TEST_F(PaintMouseProc, AnInfiniteSpacingOrRadiusActsAs100000)
{
    terrain->SetNodeTM(ScaleMatrix(Point3(1000, 1000, 1)));
    object->snapshotsDirty = true;
    viewport = &core.Viewports().Add("Far", host::TopDownCamera(640000));
    core.Viewports().Activate(*viewport);
    const float infinity = std::numeric_limits<float>::infinity();
    Set(pb_spacing, infinity);
    Set(pb_brushRadius, infinity);
    object->StartSingle();
    Proc(MOUSE_POINT, kLeft, WindowOf(kOrigin));
    Proc(MOUSE_MOVE, kLeft, WindowOf(Point3(95000, 0, 0)));
    EXPECT_EQ(Count(), 1);
    Proc(MOUSE_MOVE, kLeft, WindowOf(Point3(105000, 0, 0)));
    ASSERT_EQ(Count(), 2);
    Proc(MOUSE_MOVE, 0, WindowOf(Point3(105000, 0, 0)));

    object->StartErase();
    Proc(MOUSE_POINT, kLeft, WindowOf(kOrigin));
    ASSERT_EQ(Count(), 1);
    EXPECT_NEAR(object->instances[0].tm.GetTrans().x, 105000, 1000);
}

TEST_F(PaintMouseProc, BrushAndEraseStrokes)
{
    Set(pb_spacing, 5);
    Set(pb_brushRadius, 30);
    object->StartPaint();
    Proc(MOUSE_POINT, 0, WindowOf(kOrigin));
    EXPECT_EQ(Count(), 0) << "a press without the left button flag only moves the brush";
    Proc(MOUSE_POINT, kLeft, WindowOf(kOrigin));
    const int afterPress = Count();
    EXPECT_GT(afterPress, 0);
    Proc(MOUSE_MOVE, kLeft, WindowOf(Point3(100, 0, 0)));
    EXPECT_GT(Count(), afterPress);
    Proc(MOUSE_MOVE, 0, WindowOf(Point3(100, 0, 0)));
    const int painted = Count();
    Proc(MOUSE_POINT, kLeft, WindowOf(kOff));
    EXPECT_EQ(Count(), painted) << "no dab off the surfaces";

    object->StartErase();
    Proc(MOUSE_POINT, kLeft, WindowOf(kOrigin));
    for (const InstanceRecord& record : object->instances) EXPECT_GE(Length(record.tm.GetTrans()), 30.0f);
    EXPECT_LT(Count(), painted);
    Proc(MOUSE_MOVE, kLeft, WindowOf(Point3(100, 0, 0)));
    for (const InstanceRecord& record : object->instances) {
        EXPECT_GE(Length(record.tm.GetTrans() - Point3(100, 0, 0)), 30.0f);
    }
}

TEST_F(PaintMouseProc, BrushFollowsTheCursorAndFallsBackOntoTheGround)
{
    object->StartPaint();
    terrain->SetNodeTM(TransMatrix(Point3(0, 0, 10)));
    object->snapshotsDirty = true;
    Proc(MOUSE_FREEMOVE, 0, WindowOf(Point3(50, 60, 0)));
    EXPECT_TRUE(object->onSurf);
    EXPECT_NEAR(object->brushPos.z, 10, 1e-3);
    Proc(MOUSE_FREEMOVE, 0, WindowOf(kOff));
    EXPECT_FALSE(object->onSurf);
    EXPECT_TRUE(object->brushVisible);
    EXPECT_NEAR(object->brushPos.x, 300, 1e-3);
    EXPECT_NEAR(object->brushPos.z, 0, 1e-3) << "the ray's meeting with z = 0";
    EXPECT_EQ(object->brushNormal, Point3(0, 0, 1));

    // A level perspective view: above the horizon the ray climbs away from z = 0, and the brush stays in sight a
    // fixed way along it, facing back.
    host::Camera level;
    level.position = Point3(0, -300, 50);
    level.target = Point3(0, 0, 50);
    viewport = &core.Viewports().Add("Level", level);
    core.Viewports().Activate(*viewport);
    const IPoint2 sky(320, 60);
    Ray ray;
    viewport->MapScreenToWorldRay(static_cast<float>(sky.x), static_cast<float>(sky.y), ray);
    ASSERT_GT(ray.dir.z, 0.0f);
    Proc(MOUSE_FREEMOVE, 0, sky);
    EXPECT_FALSE(object->onSurf);
    EXPECT_TRUE(object->brushVisible);
    const Point3 expected = ray.p + ray.dir * 200.0f;
    EXPECT_NEAR(Length(object->brushPos - expected), 0.0f, 1e-3f);
    EXPECT_NEAR(Length(object->brushNormal + Normalize(ray.dir)), 0.0f, 1e-5f);
}

// The brush follows the cursor: every handled message ends with one display notification and one redraw.
TEST_F(PaintMouseProc, HandledMessagesRedrawTheBrush)
{
    const struct {
        const char* event;
        int msg;
        int flags;
        int redraws;
    } steps[] = {
        {"free move", MOUSE_FREEMOVE, 0, 1},
        {"press", MOUSE_POINT, kLeft, 1},
        {"drag", MOUSE_MOVE, kLeft, 1},
        {"release", MOUSE_MOVE, 0, 1},
        {"right click, after the stop's own two", MOUSE_PROPCLICK, 0, 3},
    };
    object->StartErase();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.event);
        objectNode->ClearNotifications();
        const int redraws = core.RedrawCount();
        Proc(s.msg, s.flags, WindowOf(kOrigin));
        EXPECT_EQ(DisplayNotifications(), 1);
        EXPECT_EQ(core.RedrawCount() - redraws, s.redraws);
    }
}

TEST_F(PaintMouseProc, CursorOutsideTheViewportIgnoresPressesAndDrags)
{
    object->StartSingle();
    const long mark = LogSize();
    const int redraws = core.RedrawCount();
    PlaceCursor(IPoint2(640, 100));  // the right edge is outside
    EXPECT_EQ(MouseProc().proc(viewport->Window(), MOUSE_POINT, 0, kLeft, IPoint2(640, 100)), 1);
    EXPECT_EQ(MouseProc().proc(viewport->Window(), MOUSE_MOVE, 0, kLeft, IPoint2(640, 100)), 1);
    EXPECT_EQ(MouseProc().proc(viewport->Window(), MOUSE_FREEMOVE, 0, 0, IPoint2(640, 100)), 1);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(core.RedrawCount(), redraws);
    EXPECT_EQ(LogLinesSince(mark),
              (std::vector<std::string>{
                  "  [LMB] MOUSE_POINT ignored: cursor not over viewport (m=(640,100), flags=0x8)",
                  "  [DRAG] MOUSE_MOVE ignored: cursor not over viewport (m=(640,100), flags=0x8)"}));
}

TEST_F(PaintMouseProc, MessagesWithoutMeaningAndDeadViewports)
{
    object->StartSingle();
    const int redraws = core.RedrawCount();
    for (int msg : {MOUSE_DBLCLICK, MOUSE_INIT, MOUSE_UNINIT, MOUSE_KEYBOARD, MOUSE_SNAPCLICK, 100}) {
        EXPECT_EQ(Proc(msg, kLeft, WindowOf(kOrigin)), 1) << msg;
    }
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(core.RedrawCount(), redraws);

    viewport->Close();
    EXPECT_EQ(Proc(MOUSE_PROPCLICK, 0, WindowOf(kOrigin)), 1);
    EXPECT_EQ(Proc(MOUSE_ABORT, 0, WindowOf(kOrigin)), 1);
    EXPECT_TRUE(object->painting) << "a dead viewport cannot end the mode";
}

TEST_F(PaintMouseProc, AbortLeavesAndIsHarmlessWhenOff)
{
    EXPECT_EQ(Proc(MOUSE_ABORT, 0, WindowOf(kOrigin)), 0);
    object->StartErase();
    EXPECT_EQ(Proc(MOUSE_ABORT, 0, WindowOf(kOrigin)), 0);
    EXPECT_FALSE(object->painting);
    EXPECT_FALSE(object->brushVisible);
}

} // namespace
} // namespace verdigo::test
