// A painting session from end to end through the input queue, the plug-in's hooks and the host's message loop:
// a brush stroke over a hilly terrain, an erase, a Shift line chain, and a key that leaves.
#include <cmath>

#include "paint_test_support.h"
#include "plugin/param_block.h"
#include "scene/mesh_object.h"
#include "scene/terrain.h"

namespace verdigo::test {
namespace {

// Distance from p to the segment ab, in the ground plane.
float GroundDistanceToSegment(const Point3& p, const Point3& a, const Point3& b)
{
    // Both vectors drop z, so terrain height never adds to the distance.
    const Point3 ab(b.x - a.x, b.y - a.y, 0);
    const Point3 ap(p.x - a.x, p.y - a.y, 0);
    // f is the clamped fraction of the way from a to b that lies nearest p, so points past either
    // end measure to that end; p=(0,10,0) against a=(-120,0,0), b=(120,0,0) gives f=0.5 and a
    // distance of 10.
    const float f = std::fmax(0.0f, std::fmin(1.0f, (ap % ab) / (ab % ab)));
    return Length(ap - ab * f);
}

// Swaps the flat ground for a noisy 40 by 40 segment terrain as the only painting surface, with a
// 25 unit brush, spacing 8 and full pressure, so strokes must follow real height.
class PaintSession : public PaintTest {
protected:
    void SetUp() override
    {
        PaintTest::SetUp();
        host::TerrainShape shape;
        shape.width = kTerrainSize;
        shape.length = kTerrainSize;
        shape.widthSegments = 40;
        shape.lengthSegments = 40;
        shape.noiseHeight = 12;
        shape.noiseSize = 60;
        hills = AddNode(L"Hills", new HostMeshObject(host::BuildTerrainMesh(shape)));
        // Only the hills remain a surface; the base fixture's flat terrain is no longer painted
        // on.
        object->surfaceHandles = {hills->GetHandle()};
        object->snapshotsDirty = true;
        Set(pb_brushRadius, 25);
        Set(pb_spacing, 8);
        Set(pb_pressure, 1);
        // Key sends to the focus window, so the viewport must hold focus for Shift and Q to reach
        // the plug-in's hooks.
        SetFocus(viewport->Window());
    }
    HostNode* hills = nullptr;
};

TEST_F(PaintSession, PaintEraseChainAndLeave)
{
    // Log lines written before this mark are ignored by the checks at the end.
    const long mark = LogSize();
    const Point3 strokeFrom(-120, 0, 0);
    const Point3 strokeTo(120, 0, 0);
    object->StartPaint();
    MouseAt(WM_MOUSEMOVE, strokeFrom);
    MouseAt(WM_LBUTTONDOWN, strokeFrom);
    // Twenty-four moves of 10 units each (240 / 24), farther apart than the spacing of 8.
    for (int step = 1; step <= 24; ++step) {
        MouseAt(WM_MOUSEMOVE, strokeFrom + (strokeTo - strokeFrom) * (static_cast<float>(step) / 24));
    }
    MouseAt(WM_LBUTTONUP, strokeTo);
    const int painted = Count();
    EXPECT_GT(painted, 40);
    for (const InstanceRecord& record : object->instances) {
        const Point3 p = record.tm.GetTrans();
        // Each instance lies within the 25 unit brush radius of the stroke in the ground plane,
        // with 10 percent slack.
        EXPECT_LE(GroundDistanceToSegment(p, strokeFrom, strokeTo), 25.0f * 1.1f);
        EXPECT_LE(std::fabs(p.z), 12.5f) << "on the hills";
    }
    // No two instances may be closer than the spacing, checked over every pair.
    for (size_t i = 0; i < object->instances.size(); ++i) {
        for (size_t j = i + 1; j < object->instances.size(); ++j) {
            EXPECT_GE(Length(object->instances[i].tm.GetTrans() - object->instances[j].tm.GetTrans()), 8.0f);
        }
    }

    object->StartErase();
    const Point3 eraseAt(0, 0, 0);
    MouseAt(WM_MOUSEMOVE, eraseAt);
    MouseAt(WM_LBUTTONDOWN, eraseAt);
    MouseAt(WM_LBUTTONUP, eraseAt);
    // One click at the origin in erase mode must remove some instances, and every survivor lies at
    // least one brush radius from where the brush was.
    EXPECT_LT(Count(), painted);
    for (const InstanceRecord& record : object->instances) {
        EXPECT_GE(Length(record.tm.GetTrans() - object->brushPos), 25.0f);
    }
    const int afterErase = Count();

    object->StartSingle();
    Key(WM_KEYDOWN, VK_SHIFT);
    // With Shift held, each click extends a chain: ground segments of 100 and 60 units.
    for (const Point3& corner : {Point3(-100, 100, 0), Point3(0, 100, 0), Point3(0, 160, 0)}) {
        MouseAt(WM_MOUSEMOVE, corner);
        MouseAt(WM_LBUTTONDOWN, corner);
        MouseAt(WM_LBUTTONUP, corner);
    }
    Key(WM_KEYUP, VK_SHIFT);
    // 100 at spacing 8: 13 points and the end; 60: 8 points and the end.
    EXPECT_EQ(Count(), afterErase + 14 + 9);
    EXPECT_FALSE(MouseProc().anchorValid) << "releasing Shift ends the chain";

    // Q pressed while painting ends the mode: painting stops, all three hooks are released and no
    // prompt stays.
    Key(WM_KEYDOWN, 'Q');
    EXPECT_FALSE(object->painting);
    EXPECT_EQ(paintHooks.keyboardHook, nullptr);
    EXPECT_EQ(paintHooks.wheelHook, nullptr);
    EXPECT_EQ(paintHooks.viewportMouseHook, nullptr);
    EXPECT_TRUE(core.Prompts().empty());
    Key(WM_KEYUP, 'Q');

    // Window coordinates run one pixel per unit around the centre (320,240): the stroke start at
    // x=-120 shows at 200, the erase at the origin at 320.
    for (const char* line : {"  StartPaint: fresh start", "  [LMB] Paint stroke start: point=0 m=(200,240)",
                             "  StartErase: in-place switch to Erase",
                             "  [LMB] Erase stroke start: point=0 m=(320,240) eraseMode=1",
                             "  StartSingle: in-place switch to Single",
                             "  StopPaint"}) {
        EXPECT_TRUE(HasLogLine(mark, line)) << line;
    }
    // The lines run over the hills, a little longer than on the ground.
    std::vector<std::string> lineEnds;
    const std::string complete = "  Single Shift-line complete: len=";
    for (const std::string& line : LogLinesSince(mark)) {
        // Only the text from " spacing=" onward is kept, since len varies with the hills' slope.
        if (line.rfind(complete, 0) == 0) lineEnds.push_back(line.substr(line.find(" spacing=")));
    }
    EXPECT_EQ(lineEnds, (std::vector<std::string>{" spacing=8.000 placed=14", " spacing=8.000 placed=9"}));
}

} // namespace
} // namespace verdigo::test
