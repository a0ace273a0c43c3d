// The Brush dab (draws, pressure, where samples land) and the Single mode's line between two points, also with
// parameters that are not finite.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "generator_test_support.h"
#include "io/scene_file.h"
#include "paint_test_support.h"
#include "surface_test_support.h"
#include "plugin/class_desc.h"
#include "plugin/param_block.h"
#include "scene/object_classes.h"

namespace verdigo::test {
namespace {

const Point3 kUp(0, 0, 1);
// Draws of one placement that passes its tests.
const int kPlacementDraws = 5;
const int kSamples = 12;

class BrushDab : public PaintTest {
protected:
    void SetUp() override
    {
        PaintTest::SetUp();
        Set(pb_spacing, 0);
        Set(pb_brushRadius, 50);
        object->brushPos = Point3(0, 0, 0);
        object->brushNormal = kUp;
    }
    // How many outputs the object's generator gave since `before`.
    int DrawsSince(std::mt19937 before)
    {
        for (int draws = 0; draws < 1000; ++draws) {
            if (before == object->rng) return draws;
            before();
        }
        return -1;
    }
    void Line(const Point3& a, const Point3& b) { MouseProc().BuildShiftLine(0, a, kUp, b, kUp); }
    void MoveTerrainTo(float height)
    {
        terrain->SetNodeTM(TransMatrix(Point3(0, 0, height)));
        object->snapshotsDirty = true;
    }
    // Saves the scene and loads it again: the fixture then points at the loaded object and terrain.
    void SaveAndLoad()
    {
        const std::string path = DriveC() + "/brush_dab.scene";
        host::SaveSceneFile(core, path);
        host::LoadScene(core, path, host::SceneObjectFactory(&mpainterClassDesc));
        objectNode = core.FindNode(L"Verdigo001");
        terrain = core.FindNode(L"Ground");
        ASSERT_TRUE(objectNode && terrain);
        object = static_cast<VerdigoToolObject*>(objectNode->GetObjectRef());
    }
};

TEST_F(BrushDab, FromPressure09999OnEveryHitIsKeptWithoutAnAcceptanceDraw)
{
    for (const float pressure : {1.0f, 0.9999f}) {
        SCOPED_TRACE(pressure);
        object->instances.clear();
        Set(pb_pressure, pressure);
        const std::mt19937 before = object->rng;
        MouseProc().BrushDab(0);
        EXPECT_EQ(Count(), kSamples) << "every sample lies on the terrain and spacing 0 refuses none";
        EXPECT_EQ(DrawsSince(before), 2 * kSamples + kPlacementDraws * kSamples);
    }
}

TEST_F(BrushDab, BelowThatEveryHitTakesAnAcceptanceDrawAndIsKeptAtThePressure)
{
    for (const float pressure : {0.5f, 0.9998f}) {
        SCOPED_TRACE(pressure);
        object->instances.clear();
        Set(pb_pressure, pressure);
        int placed = 0;
        const int dabs = 200;
        for (uint32_t seed = 1; seed <= dabs; ++seed) {
            object->rng.seed(seed);
            const int countBefore = Count();
            const std::mt19937 before = object->rng;
            MouseProc().BrushDab(0);
            const int kept = Count() - countBefore;
            EXPECT_EQ(DrawsSince(before), 3 * kSamples + kPlacementDraws * kept) << "seed " << seed;
            placed += kept;
        }
        const double share = static_cast<double>(placed) / (kSamples * dabs);
        EXPECT_NEAR(share, pressure, 0.05);
    }
}

TEST_F(BrushDab, ZeroPressureKeepsAlmostNothing)
{
    Set(pb_pressure, 0);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        object->rng.seed(seed);
        MouseProc().BrushDab(0);
    }
    EXPECT_EQ(Count(), 0);
}

// A hit is kept when its acceptance draw is at most the pressure. The first sample's draw is chosen; every later
// draw is 0 and kept, and every sample lands on the brush centre, so the count tells the first sample's fate.
TEST_F(BrushDab, AHitIsKeptWhenItsAcceptanceDrawIsAtMostThePressure)
{
    const uint32_t kOneStep = 0x100u;  // the smallest change of a uniform value: 2^-24
    const struct {
        float pressure;
        uint32_t acceptance;
        int placed;
    } cases[] = {
        {0, 0, kSamples},
        {0.5f, kHalf - kOneStep, kSamples},
        {0.5f, kHalf, kSamples},
        {0.5f, kHalf + kOneStep, kSamples - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressure << " " << c.acceptance);
        object->instances.clear();
        Set(pb_pressure, c.pressure);
        object->rng = GeneratorYielding({0, 0, c.acceptance});
        MouseProc().BrushDab(0);
        EXPECT_EQ(Count(), c.placed);
    }
}

TEST_F(BrushDab, SamplesLieWithinTheRadiusForAnyNormal)
{
    Set(pb_pressure, 1);
    const Point3 normals[] = {kUp, Point3(0, 0, 0.0001f), Point3(0.2f, 0, 1), Point3(0, 0.05f, 1)};
    for (const Point3& normal : normals) {
        object->instances.clear();
        object->brushNormal = normal;
        object->rng.seed(7);
        MouseProc().BrushDab(0);
        EXPECT_GT(Count(), 0);
        for (const InstanceRecord& record : object->instances) {
            const Point3 p = record.tm.GetTrans();
            EXPECT_NEAR(p.z, 0, 1e-3);
            // The disc tilts with the normal; projected back down it still lies within R of the centre.
            EXPECT_LE(std::hypot(p.x, p.y), 50.0f * 1.03f);
        }
    }
}

struct LandingCase {
    const char* name;
    Point3 brushNormal;
    Point3 landing;  // where the first sample lands on the terrain z = 0
};

// The first sample draws an angle of 0.125 turns, then a radius of sqrt(0.25) of the brush radius 50. The
// landings were worked out by hand from the written steps: a disc in the tangent plane (built from the y axis
// when |n.z| >= 0.95, else from the z axis), cast along -n onto the terrain.
const LandingCase kLandings[] = {
    {"straight up: tangents x and y", kUp, Point3(17.6777f, 17.6777f, 0)},
    {"straight down: tangents -x and y", Point3(0, 0, -1), Point3(-17.6777f, 17.6777f, 0)},
    {"tilted about y", Point3(0.3f, 0, 1), Point3(18.4560f, 17.6777f, 0)},
    {"tilted about x, n.z 0.9524: the frame from the y axis", Point3(0, 0.32f, 1), Point3(17.6777f, 18.5607f, 0)},
    {"tilted about x, n.z 0.9496: the frame from the z axis", Point3(0, 0.33f, 1), Point3(-17.6777f, -18.6153f, 0)},
    {"tilted about y, 0.00115 long: still tilted", Point3(0.3f, 0, 1) * 0.0011f, Point3(18.4560f, 17.6777f, 0)},
    {"tilted about y, 0.00094 long: straight up", Point3(0.3f, 0, 1) * 0.0009f, Point3(17.6777f, 17.6777f, 0)},
};

TEST_F(BrushDab, SamplesLandWhereTheirDrawsPutThem)
{
    Set(pb_pressure, 1);
    for (const LandingCase& c : kLandings) {
        SCOPED_TRACE(c.name);
        object->instances.clear();
        object->brushNormal = c.brushNormal;
        object->rng = GeneratorYielding({kEighth, kQuarter, 0, kHalf, kHalf, kHalf, 0});
        MouseProc().BrushDab(0);
        ASSERT_EQ(Count(), kSamples);
        const Point3 landing = object->instances.front().tm.GetTrans();
        EXPECT_NEAR(landing.x, c.landing.x, 1e-3);
        EXPECT_NEAR(landing.y, c.landing.y, 1e-3);
        EXPECT_NEAR(landing.z, c.landing.z, 1e-3);
    }
}

TEST_F(BrushDab, SamplesAreCastFrom1000AboveTheDisc)
{
    Set(pb_pressure, 1);
    MoveTerrainTo(999);
    MouseProc().BrushDab(0);
    ASSERT_EQ(Count(), kSamples);
    EXPECT_NEAR(object->instances.front().tm.GetTrans().z, 999, 1e-3);
    object->instances.clear();
    MoveTerrainTo(1001);
    MouseProc().BrushDab(0);
    EXPECT_EQ(Count(), 0) << "a surface above the casts' start is behind them";
}

TEST_F(BrushDab, NoSourceNoDab)
{
    object->sourceHandles.clear();
    const std::mt19937 before = object->rng;
    MouseProc().BrushDab(0);
    Line(Point3(0, 0, 0), Point3(100, 0, 0));
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(DrawsSince(before), 0);
}

struct LineCase {
    const char* name;
    float spacing;
    Point3 from;
    Point3 to;
    int placed;
    float lastStep;  // distance between the last two instances
    float shortOfEnd = 0;  // distance from the last instance to the line's end
};

const LineCase kLines[] = {
    {"exactly ten spacings: no extra end point", 10, Point3(-50, 0, 0), Point3(50, 0, 0), 11, 10},
    {"ten and a half spacings: the end point too", 10, Point3(-50, 0, 0), Point3(55, 0, 0), 12, 5},
    {"0.015 of a step past the last point: the end point too", 10, Point3(-50, 0, 0), Point3(50.15f, 0, 0), 12,
     0.15f},
    {"0.008 of a step past it: no end point", 10, Point3(-50, 0, 0), Point3(50.08f, 0, 0), 11, 10, 0.08f},
    {"closer than 0.001: one at the second point", 10, Point3(1, 1, 0), Point3(1.0005f, 1, 0), 1, 0},
    {"just under 0.001 apart: one at the second point", 10, Point3(0, 0, 0),
     Point3(std::nextafter(0.001f, 0.0f), 0, 0), 1, 0},
    // At spacing 0.05 the end point needs more than 0.001 past the last regular point: the same tie again.
    {"exactly 0.001 apart: a line, its start point alone", 0.05f, Point3(0, 0, 0), Point3(0.001f, 0, 0), 1, 0,
     0.001f},
    {"just over 0.001 apart: its end point too", 0.05f, Point3(0, 0, 0), Point3(std::nextafter(0.001f, 1.0f), 0, 0),
     2, 0.001f},
    {"spacing 0 steps by 0.001; 0.0005 past the last point: no end point", 0, Point3(0, 0, 0),
     Point3(0.0105f, 0, 0), 11, 0.001f, 0.0005f},
    {"9999 and a half spacings: 9999 steps at the spacing, and the end point", 0.02f, Point3(-100, 0, 0),
     Point3(99.99f, 0, 0), 10001, 0.01f},
    {"ten thousand spacings: 9999 equal steps", 0.02f, Point3(-100, 0, 0), Point3(100, 0, 0), 10000,
     200.0f / 9999},
    {"far more: still 9999 steps", 0.001f, Point3(-150, -150, 0), Point3(150, 150, 0), 10000, 424.264f / 9999},
    {"off the terrain: on the straight segment", 10, Point3(300, 0, 5), Point3(340, 0, 5), 5, 10},
};

TEST_F(BrushDab, LinesPlaceAtTheSpacing)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.name);
        object->instances.clear();
        Set(pb_spacing, c.spacing);
        Line(c.from, c.to);
        ASSERT_EQ(Count(), c.placed);
        const Point3 last = object->instances.back().tm.GetTrans();
        EXPECT_NEAR(Length(last - c.to), c.shortOfEnd, 1e-4);
        if (c.placed > 1) {
            const Point3 first = object->instances.front().tm.GetTrans();
            EXPECT_NEAR(first.x, c.from.x, 1e-3);
            const Point3 beforeLast = object->instances[object->instances.size() - 2].tm.GetTrans();
            EXPECT_NEAR(Length(last - beforeLast), c.lastStep, 2e-3);
        }
    }
}

TEST_F(BrushDab, ALineOfMoreStepsThanAnIntHoldsIsStillCutInto9999Steps)
{
    Set(pb_spacing, 0);
    // 3e6 units at the smallest step of 0.001: 3e9 steps before the cut, more than a 32-bit int holds.
    Line(Point3(-1.5e6f, 0, 5), Point3(1.5e6f, 0, 5));
    EXPECT_EQ(Count(), 10000);
}

TEST_F(BrushDab, LinePointsLandOnTheSurfaceFromEitherSide)
{
    Set(pb_spacing, 20);
    // Below the line the cast from above finds the terrain; farther above it than that cast's start, the cast
    // from below does.
    for (const float height : {-30.0f, 12000.0f}) {
        SCOPED_TRACE(height);
        object->instances.clear();
        MoveTerrainTo(height);
        Line(Point3(-50, 0, 0), Point3(50, 0, 0));
        ASSERT_EQ(Count(), 6);
        for (const InstanceRecord& record : object->instances) EXPECT_NEAR(record.tm.GetTrans().z, height, 1e-2);
    }
}

// Line points are cast from 10000 above the line first: a surface just below that start is met before the one
// under the line, one just above it is behind the cast.
TEST_F(BrushDab, LinePointsAreCastFrom10000AboveTheLine)
{
    Set(pb_spacing, 50);
    MoveTerrainTo(-5);
    HostNode* upper = AddNode(L"Upper", new HostMeshObject(Square(kTerrainSize, 0)));
    object->surfaceHandles.push_back(upper->GetHandle());
    for (const float height : {9999.0f, 10001.0f}) {
        SCOPED_TRACE(height);
        object->instances.clear();
        upper->SetNodeTM(TransMatrix(Point3(0, 0, height)));
        object->snapshotsDirty = true;
        Line(Point3(-50, 0, 0), Point3(50, 0, 0));
        ASSERT_EQ(Count(), 3);
        const float landing = height < 10000.0f ? height : -5.0f;
        for (const InstanceRecord& record : object->instances) EXPECT_NEAR(record.tm.GetTrans().z, landing, 1e-2);
    }
}

TEST_F(BrushDab, ChainedLinesEachPlaceTheJoint)
{
    Set(pb_spacing, 10);
    Line(Point3(0, 0, 0), Point3(30, 0, 0));
    Line(Point3(30, 0, 0), Point3(30, 30, 0));
    ASSERT_EQ(Count(), 8);
    int atJoint = 0;
    for (const InstanceRecord& record : object->instances) {
        if (Length(record.tm.GetTrans() - Point3(30, 0, 0)) < 1e-3f) ++atJoint;
    }
    EXPECT_EQ(atJoint, 2);
}

struct NonFiniteCase {
    const char* name;
    float value;
    int dabPlaced;
    int linePlaced;
};

const float kInfinity = std::numeric_limits<float>::infinity();

// Radius and spacing take their low limits for NaN and -infinity: 1 and the smallest line step. At +infinity they
// take their limit of 100000, which puts every sample off this terrain and steps past the end of this line.
const NonFiniteCase kNonFiniteCases[] = {
    {"not a number", std::numeric_limits<float>::quiet_NaN(), kSamples, 10000},
    {"+infinity", kInfinity, 0, 1},
    {"-infinity", -kInfinity, kSamples, 10000},
};

TEST_F(BrushDab, ParametersThatAreNotFiniteInASceneFileNeverReachAnInstance)
{
    const ParamID params[] = {pb_brushRadius, pb_spacing,   pb_pressure,    pb_scaleMin,
                              pb_scaleMax,    pb_rotXRange, pb_rotYRange,   pb_rotZRange, pb_rotStep};
    for (const NonFiniteCase& c : kNonFiniteCases) {
        SCOPED_TRACE(c.name);
        object->instances.clear();
        for (ParamID id : params) Set(id, c.value);
        SaveAndLoad();
        ASSERT_EQ(std::isnan(Get(pb_rotXRange)), std::isnan(c.value)) << "the value came from the file";
        object->rng.seed(3);
        MouseProc().BrushDab(0);
        EXPECT_EQ(Count(), c.dabPlaced);
        Line(Point3(-50, 0, 0), Point3(50, 0, 0));
        ASSERT_EQ(Count(), c.dabPlaced + c.linePlaced);
        EXPECT_LT(Length(object->instances[static_cast<size_t>(c.dabPlaced)].tm.GetTrans() - Point3(-50, 0, 0)), 1e-3f);
        for (const InstanceRecord& record : object->instances) {
            for (int row = 0; row < 4; ++row) {
                const Point3 r = record.tm.GetRow(row);
                ASSERT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z)) << "row " << row;
            }
        }
    }
}

// On a terrain 1000 times wider (400000) the limit of 100000 shows: infinity would place no sample and only the
// line's start point.
TEST_F(BrushDab, AnInfiniteRadiusOrSpacingInASceneFileReadsAs100000)
{
    terrain->SetNodeTM(ScaleMatrix(Point3(1000, 1000, 1)));
    Set(pb_pressure, 1);
    Set(pb_brushRadius, kInfinity);
    SaveAndLoad();
    object->rng.seed(3);
    MouseProc().BrushDab(0);
    ASSERT_EQ(Count(), kSamples);
    float farthest = 0;
    for (const InstanceRecord& record : object->instances) farthest = std::max(farthest, Length(record.tm.GetTrans()));
    EXPECT_LE(farthest, 100000.0f);
    EXPECT_GT(farthest, 50000.0f);

    object->instances.clear();
    Set(pb_spacing, kInfinity);
    SaveAndLoad();
    Line(Point3(-125000, 0, 0), Point3(125000, 0, 0));
    // At 0, 100000 and 200000 along the line, then its end point.
    const float expectedX[] = {-125000, -25000, 75000, 125000};
    ASSERT_EQ(Count(), 4);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(object->instances[i].tm.GetTrans().x, expectedX[i], 0.1);
}

} // namespace
} // namespace verdigo::test
