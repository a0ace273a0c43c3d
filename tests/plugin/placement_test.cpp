/*
 * Tests PlaceInstance on the scatter object. Each accepted placement draws five generator outputs
 * in order: the source slot, the x, y and z angles, and the scale. These become an InstanceRecord
 * with a transform, a source index, bounds and a colour. PlaceDrawing swaps in a generator that
 * yields chosen outputs, so each record can be traced by hand: a draw u is the output's top 24
 * bits over 2^24, an angle is (2u - 1) times its range, and the scale runs from the lower bound to
 * the upper one. A placement refused for lack of a live source or by the spacing draws nothing.
 */
#include <cmath>
#include <limits>

#include "generator_test_support.h"
#include "platform/maxsdk_geom_expect.h"
#include "plugin/param_block.h"
#include "surface_test_support.h"

namespace verdigo::test {
namespace {

// Degrees to radians, used to build the expected rotation matrices.
constexpr float kDegree = 0.017453292f;

TEST(GeneratorYielding, YieldsTheChosenOutputs)
{
    // Both extremes and the named fractions come back in the order given.
    const std::vector<uint32_t> outputs = {0, kHalf, 0xFFFFFFFFu, 12345, kThreeQuarters};
    std::mt19937 generator = GeneratorYielding(outputs);
    for (uint32_t expected : outputs) EXPECT_EQ(generator(), expected);
    // Once the listed outputs are used up, the generator yields 0.
    EXPECT_EQ(generator(), 0u);
}

// Scale bounds of 100 and 100 give a scale of exactly 1, and a zero z range gives no turn, so each
// test sees only the draws it sets up.
class Placement : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        Set(pb_scaleMin, 100);
        Set(pb_scaleMax, 100);
        Set(pb_rotZRange, 0);
    }

    // Adds a mesh node built from Square(4, 1) and appends its handle to the object's source
    // slots; the wire colour becomes the record's colour.
    HostNode* AddSource(DWORD wireColor = 0x00336699)
    {
        HostNode* node = AddNode(L"Source", new HostMeshObject(Square(4, 1)));
        node->SetWireColor(wireColor);
        object->sourceHandles.push_back(node->GetHandle());
        return node;
    }

    void Set(ParamID id, float value) { object->pblock->SetValue(id, 0, value); }

    bool Place(const Point3& pos, bool checkSpacing = false, const Point3& normal = Point3(0, 0, 1))
    {
        return object->PlaceInstance(pos, normal, 0, checkSpacing);
    }

    // Places with the generator yielding `outputs` first; returns the new record.
    InstanceRecord PlaceDrawing(const std::vector<uint32_t>& outputs, const Point3& normal = Point3(0, 0, 1))
    {
        // Replaces the object's generator, so the five draws of this placement are the given
        // outputs in order.
        object->rng = GeneratorYielding(outputs);
        EXPECT_TRUE(Place(Point3(1, 2, 3), false, normal));
        return object->instances.back();
    }
};

TEST_F(Placement, TheSameGeneratorStateGivesTheSameRecord)
{
    AddSource();
    AddSource(0x00FF0000);
    Set(pb_rotXRange, 30);
    Set(pb_rotZRange, 360);
    Set(pb_scaleMax, 300);
    object->rng.seed(77);
    // A copy of the whole generator state, restored before the second placement so both placements
    // draw the same five outputs.
    const std::mt19937 saved = object->rng;
    ASSERT_TRUE(Place(Point3(5, 6, 7), false, Point3(1, 1, 1)));
    object->rng = saved;
    ASSERT_TRUE(Place(Point3(5, 6, 7), false, Point3(1, 1, 1)));
    const InstanceRecord& a = object->instances[0];
    const InstanceRecord& b = object->instances[1];
    // Two sources and nonzero ranges make every part of the record depend on the draws.
    EXPECT_EQ(a.tm, b.tm);
    EXPECT_EQ(a.tm.GetIdentFlags(), b.tm.GetIdentFlags());
    EXPECT_EQ(a.sourceIndex, b.sourceIndex);
    EXPECT_POINT_NEAR(a.bounds.pmin, b.bounds.pmin, 0.0f);
    EXPECT_POINT_NEAR(a.bounds.pmax, b.bounds.pmax, 0.0f);
    EXPECT_EQ(a.color, b.color);
}

TEST_F(Placement, DrawsFiveOutputsPerPlacementAndNoneOnRefusal)
{
    Set(pb_spacing, 10);
    object->rng.seed(5);
    std::mt19937 expected = object->rng;
    // This fails for lack of a source slot, and the later comparison of generators shows it drew
    // nothing.
    EXPECT_FALSE(Place(Point3(0, 0, 0), true)) << "no source slot";
    HostNode* source = AddSource();
    ASSERT_TRUE(Place(Point3(0, 0, 0), true));
    // One accepted placement advances the generator by exactly five outputs.
    expected.discard(5);
    EXPECT_EQ(object->rng, expected);
    EXPECT_FALSE(Place(Point3(9.99f, 0, 0), true)) << "refused by the spacing";
    core.DeleteNode(source);
    // The deleted source keeps its slot in sourceHandles, but with no live node behind it the
    // placement is refused before any draw.
    EXPECT_FALSE(Place(Point3(50, 0, 0), true)) << "no live source";
    EXPECT_EQ(object->rng, expected);
    EXPECT_EQ(object->instances.size(), 1u);
}

TEST_F(Placement, BuildsTheRecordFromTheDrawsInOrder)
{
    AddSource();
    HostNode* gone = AddSource();
    AddSource(0x00010203);
    // Deleting slot 1 leaves slots 0 and 2 live, and the source draw chooses among live slots
    // only.
    core.DeleteNode(gone);
    Set(pb_rotXRange, 90);
    Set(pb_rotYRange, 20);
    Set(pb_rotZRange, 40);
    Set(pb_rotStep, 0);
    Set(pb_scaleMin, 50);
    Set(pb_scaleMax, 150);
    // Source u = 0.5 of the two live slots: the second, slot 2. Angles: +45, -10, 0 degrees. Scale 0.5 + 0.25.
    const InstanceRecord record = PlaceDrawing({kHalf, kThreeQuarters, kQuarter, kHalf, kQuarter});
    EXPECT_EQ(record.sourceIndex, 2);
    // The wire colour 0x00010203 is a COLORREF with red in the low byte, so red is 3, green 2 and
    // blue 1, each over 255.
    EXPECT_EQ(record.color, Point3(3 / 255.0f, 2 / 255.0f, 1 / 255.0f));
    // The bounds are the source square's own, not scaled by 0.75.
    EXPECT_POINT_NEAR(record.bounds.pmin, Point3(-2, -2, 1), 0.0f);
    EXPECT_POINT_NEAR(record.bounds.pmax, Point3(2, 2, 1), 0.0f);
    const Matrix3 expected =
        ScaleMatrix(Point3(0.75f, 0.75f, 0.75f)) * RotateXMatrix(45 * kDegree) * RotateYMatrix(-10 * kDegree);
    // Multiplying by the inverse translation leaves only the linear part. With row vectors the
    // scale applies first, then the turn about x, then the turn about y.
    EXPECT_MATRIX_NEAR(record.tm * TransMatrix(-record.tm.GetTrans()), expected, 1e-6f);
    EXPECT_EQ(record.tm.GetTrans(), Point3(1, 2, 3));
    // The position (1, 2, 3) clears the translation's identity flag.
    EXPECT_EQ(record.tm.GetIdentFlags() & POS_IDENT, 0u);
}

struct ScaleCase {
    const char* name;
    float scaleMin, scaleMax;
    uint32_t draw;
    float scale;
};

TEST_F(Placement, DrawsTheScaleBetweenOrderedBounds)
{
    AddSource();
    // Swapped bounds are put in order, so 150 and 50 give 0.5 to 1.5. The highest output gives u =
    // (2^24 - 1) / 2^24, so 0.5 + u falls 2^-24 short of 1.5. Bounds at or below zero give the
    // smallest scale, 0.001.
    const ScaleCase cases[] = {
        {"bounds in order, lowest draw", 50, 150, 0, 0.5f},
        {"bounds swapped, lowest draw", 150, 50, 0, 0.5f},
        {"bounds swapped, middle draw", 150, 50, kHalf, 1.0f},
        {"bounds swapped, highest draw", 150, 50, 0xFFFFFFFFu, 1.5f - 1.0f / 16777216.0f},
        {"both bounds zero: the smallest scale", 0, 0, kHalf, 0.001f},
        {"negative bounds: the smallest scale", -50, -10, 0xFFFFFFFFu, 0.001f},
    };
    for (const ScaleCase& c : cases) {
        Set(pb_scaleMin, c.scaleMin);
        Set(pb_scaleMax, c.scaleMax);
        const InstanceRecord record = PlaceDrawing({0, kHalf, kHalf, kHalf, c.draw});
        // With no angle drawn, the length of row 0 is the scale.
        EXPECT_NEAR(Length(record.tm.GetRow(0)), c.scale, 1e-6f) << c.name;
    }
}

struct SnapCase {
    const char* name;
    float rotZRange, rotStep;
    uint32_t draw;
    float degrees;
};

TEST_F(Placement, SnapsAnglesToTheStepWithHalvesAwayFromZero)
{
    AddSource();
    // The z angle is (2u - 1) times the range, rounded to a multiple of the step with halves away
    // from zero: 0.75 of 90 gives +45, half of 90, which goes to 90. Steps of 0 and 0.001 leave
    // the angle as drawn, while 0.0011 snaps it: 0.17578125 / 0.0011 is about 159.8, which rounds
    // to 160.
    const SnapCase cases[] = {
        {"+45 to the step 90", 90, 90, kThreeQuarters, 90},
        {"-45 to the step 90", 90, 90, kQuarter, -90},
        {"step 0 leaves 45", 90, 0, kThreeQuarters, 45},
        {"step 0.001 leaves 45", 90, 0.001f, kThreeQuarters, 45},
        {"default range and step: 0.75 of 360 is 180", 360, 1, kThreeQuarters, 180},
        {"-22.5 to the step 15", 45, 15, kQuarter, -30},
        // 0.5 + 2^-12 of the range 360 is 0.17578125 degrees, no multiple of 0.001 or 0.0011.
        {"step 0.001 leaves 0.17578125", 360, 0.001f, 0x80100000u, 0.17578125f},
        {"step 0.0011 snaps it to 0.176", 360, 0.0011f, 0x80100000u, 160 * 0.0011f},
    };
    for (const SnapCase& c : cases) {
        Set(pb_rotZRange, c.rotZRange);
        Set(pb_rotStep, c.rotStep);
        // The x and y outputs are not halves, yet the expected matrix is a pure z rotation, so
        // those angles stay zero under the ranges this test leaves.
        const InstanceRecord record = PlaceDrawing({0, 0x12345678u, 0x9ABCDEF0u, c.draw, 0});
        EXPECT_MATRIX_NEAR(record.tm * TransMatrix(-record.tm.GetTrans()), RotateZMatrix(c.degrees * kDegree), 1e-6f)
            << c.name;
    }
}

// Where the shortest rotation that carries +Z onto the unit vector n carries v (Rodrigues' formula).
Point3 ShortestRotationOfZOnto(const Point3& n, const Point3& v)
{
    // This is undefined for n along the z axis, where the cross product is zero, and the cases
    // call it only with normals off that axis. In the SDK's Point3, ^ is the cross product and %
    // the dot product.
    const Point3 axis = Normalize(Point3(0, 0, 1) ^ n);
    // For a unit n, n.z is the cosine of its angle from +Z, and the cross product's length is the
    // sine.
    const float c = n.z;
    const float s = Length(Point3(0, 0, 1) ^ n);
    return v * c + (axis ^ v) * s + axis * (axis % v) * (1 - c);
}

struct AlignCase {
    const char* name;
    Point3 normal;
    Point3 zImage;  // where the instance's local +Z ends up
    Point3 xImage;
    float zDegrees = 0;  // the drawn rotation about z, which comes before the alignment
};

TEST_F(Placement, AlignsLocalZWithTheNormal)
{
    AddSource();
    object->pblock->SetValue(pb_alignToNormal, 0, 1);
    const Point3 tilted = Normalize(Point3(1, 2, 2));
    const Point3 nearlyDown = Normalize(Point3(0.02f, 0, -1));
    // Normals about 0.001 long or shorter count as up, and so do unit normals close to +Z. Other
    // normals are normalized and +Z is turned onto them by the shortest rotation, so the sideways
    // (3, 0, 0) sends +Z to +X and +X to -Z. Straight down takes a half turn about x.
    const AlignCase cases[] = {
        {"straight up: no alignment", Point3(0, 0, 1), Point3(0, 0, 1), Point3(1, 0, 0)},
        {"long and up: no alignment", Point3(0, 0, 7), Point3(0, 0, 1), Point3(1, 0, 0)},
        {"within the vertical cosine: no alignment", Point3(0.01f, 0, 1), Point3(0, 0, 1), Point3(1, 0, 0)},
        {"zero normal counts as up", Point3(0, 0, 0), Point3(0, 0, 1), Point3(1, 0, 0)},
        {"sideways, 0.0009 long: counts as up", Point3(0.0009f, 0, 0), Point3(0, 0, 1), Point3(1, 0, 0)},
        {"sideways, 0.0011 long: aligned", Point3(0.0011f, 0, 0), Point3(1, 0, 0), Point3(0, 0, -1)},
        {"straight down: a half turn about x", Point3(0, 0, -1), Point3(0, 0, -1), Point3(1, 0, 0)},
        {"sideways", Point3(3, 0, 0), Point3(1, 0, 0), Point3(0, 0, -1)},
        {"tilted", tilted * 4, tilted, ShortestRotationOfZOnto(tilted, Point3(1, 0, 0))},
        {"nearly down, outside the vertical cosine", nearlyDown, nearlyDown,
         ShortestRotationOfZOnto(nearlyDown, Point3(1, 0, 0))},
        {"sideways after a quarter turn about z", Point3(3, 0, 0), Point3(1, 0, 0),
         ShortestRotationOfZOnto(Point3(1, 0, 0), RotateZMatrix(90 * kDegree).VectorTransform(Point3(1, 0, 0))), 90},
    };
    for (const AlignCase& c : cases) {
        // The z draw of 0.75 gives half the range.
        Set(pb_rotZRange, 2 * c.zDegrees);
        const InstanceRecord record = PlaceDrawing({0, kHalf, kHalf, kThreeQuarters, 0}, c.normal);
        EXPECT_POINT_NEAR(record.tm.VectorTransform(Point3(0, 0, 1)), c.zImage, 1e-5f) << c.name;
        EXPECT_POINT_NEAR(record.tm.VectorTransform(Point3(1, 0, 0)), c.xImage, 1e-5f) << c.name;
    }
}

TEST_F(Placement, WithoutAlignmentTheNormalIsIgnored)
{
    AddSource();
    // The normal points along +X, yet with alignment off the linear part stays the identity.
    const InstanceRecord record = PlaceDrawing({0, kHalf, kHalf, kHalf, 0}, Point3(1, 0, 0));
    EXPECT_MATRIX_NEAR(record.tm * TransMatrix(-record.tm.GetTrans()), Matrix3(1), 0.0f);
}

TEST_F(Placement, KeepsTheSpacingStrictlyAndOnlyWhenAsked)
{
    AddSource();
    Set(pb_spacing, 10);
    ASSERT_TRUE(Place(Point3(0, 0, 0), true));
    // Only a distance strictly below the spacing refuses.
    EXPECT_TRUE(Place(Point3(10, 0, 0), true)) << "an instance exactly at the spacing does not refuse";
    EXPECT_FALSE(Place(Point3(0, 9.99f, 0), true));
    // With checkSpacing false a placement makes no test, even on a spot already taken.
    EXPECT_TRUE(Place(Point3(0, 0, 0), false)) << "single placements ignore the spacing";
    Set(pb_spacing, 0.005f);
    // A spacing below 0.01 turns the test off, even at the spot of earlier instances.
    EXPECT_TRUE(Place(Point3(0, 0, 0), true)) << "a spacing below 0.01 makes no test";
    Set(pb_spacing, std::nextafter(0.01f, 0.0f));
    EXPECT_TRUE(Place(Point3(0, 0, 0), true)) << "nor one just below it";
    Set(pb_spacing, 0.01f);
    // At 0.01 the test runs and refuses the taken spot. Of the seven placements, two were refused
    // and five were kept.
    EXPECT_FALSE(Place(Point3(0, 0, 0), true)) << "a spacing of 0.01 makes the test";
    EXPECT_EQ(object->instances.size(), 5u);
}

TEST_F(Placement, AnInfiniteSpacingKeeps100000)
{
    AddSource();
    // An infinite spacing acts as 100000: a point 99999 away is refused, and one exactly 100000
    // away is accepted because the test is strict.
    Set(pb_spacing, std::numeric_limits<float>::infinity());
    ASSERT_TRUE(Place(Point3(0, 0, 0), true));
    EXPECT_FALSE(Place(Point3(99999, 0, 0), true));
    EXPECT_TRUE(Place(Point3(0, 100000, 0), true));
}

TEST_F(Placement, RebuildsAStaleGridBeforeTheSpacingTest)
{
    AddSource();
    Set(pb_spacing, 10);
    // The instance goes straight into the list and is missing from the grid until the grid is
    // rebuilt, which gridDirty requests.
    InstanceRecord unregistered;
    unregistered.tm.SetTrans(Point3(100, 0, 0));
    object->instances.push_back(unregistered);
    object->gridDirty = true;
    // The grid is rebuilt before the test, finds the instance 5 away, under the spacing of 10, and
    // the placement is refused; the rebuild clears the flag.
    EXPECT_FALSE(Place(Point3(105, 0, 0), true));
    EXPECT_FALSE(object->gridDirty);
}

} // namespace
} // namespace verdigo::test
