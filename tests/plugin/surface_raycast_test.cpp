/*
 * Tests the ray cast from the bottom up: first the box cull and the triangle test on hand-picked
 * edge cases, then the scatter object's RaycastSurfaces through SurfaceTest on stacked, scaled and
 * transformed squares. Further cases check that a miss leaves the outputs untouched, what a
 * surface snapshot holds, when snapshots are rebuilt or reused, how surfaces that fail to convert
 * are skipped, and that a missing host interface makes every cast miss. The table-driven tests
 * stream each case's name, so a failure says which edge broke.
 */
#include <maxsdk_host.h>

#include <cmath>

#include "paint/ray_triangle.h"
#include "platform/maxsdk_geom_expect.h"
#include "surface_test_support.h"

namespace verdigo::test {
namespace {

const Point3 kDown(0.0f, 0.0f, -1.0f);
// The outputs start at this value so a test can prove that a miss wrote nothing.
const Point3 kUntouched(-7.0f, -7.0f, -7.0f);

// The box is ±1 in x and y and ±halfHeight in z.
struct BoxCase {
    const char* name;
    Point3 origin;
    Point3 dir;
    bool meets;
    float halfHeight = 1;  // of the box, whose other half extents are 1
};

TEST(RayMeetsBox, CullsBySlabs)
{
    // The last two cases start at x = 1.5, 0.5 beyond the x slab. At 2e-8 per unit the ray reaches
    // the slab 2.5e7 on, inside the box's height. At 5e-9 it would reach the slab 1e8 on, still
    // within the ±2e8 height, yet the expected result is false: a component that small is treated
    // as parallel, and the origin lies outside the slab.
    const BoxCase cases[] = {
        {"origin inside, any direction", Point3(0.5f, 0, 0), Point3(0, 0, 1), true},
        {"ahead of the origin", Point3(0, 0, 5), kDown, true},
        {"entirely behind the origin", Point3(0, 0, 5), Point3(0, 0, 1), false},
        {"parallel to x, outside the x slab", Point3(2, 0, 5), kDown, false},
        {"parallel to x, on the x slab's face", Point3(1, 0, 5), kDown, true},
        {"parallel to y, on the y slab's far face", Point3(0, -1, 5), kDown, true},
        {"oblique, passing beside", Point3(0, 0, 5), Normalize(Point3(1, 0, -1)), false},
        {"oblique, through a corner region", Point3(-5, 0, 5), Normalize(Point3(1, 0, -1)), true},
        {"heading out, just inside the far face", Point3(0, 0, std::nextafter(1.0f, 0.0f)), Point3(0, 0, 1), true},
        {"heading out from the far face itself: tFar exactly 0", Point3(0, 0, 1), Point3(0, 0, 1), true},
        {"heading out, just outside the far face", Point3(0, 0, std::nextafter(1.0f, 2.0f)), Point3(0, 0, 1), false},
        // Beside a box 4e8 tall, falling towards it by 2e-8 per unit: it meets the box 2.5e7 on.
        {"x component 2e-8: not parallel", Point3(1.5f, 0, 5), Point3(-2e-8f, 0, -1), true, 2e8f},
        {"x component 5e-9: parallel, beside the x slab", Point3(1.5f, 0, 5), Point3(-5e-9f, 0, -1), false, 2e8f},
    };
    for (const BoxCase& c : cases) {
        const Box3 box(Point3(-1, -1, -c.halfHeight), Point3(1, 1, c.halfHeight));
        EXPECT_EQ(RayMeetsBox(c.origin, c.dir, box), c.meets) << c.name;
    }
}

struct TriangleCase {
    const char* name;
    Point3 origin;
    Point3 dir;
    bool hits;
    float legs = 1;  // the length of the triangle's legs
};

TEST(RayHitsTriangle, AcceptsEdgesAndBothWindingsOnly)
{
    // The cases pin the limits: edges and corners are inclusive, and the next float past a corner
    // misses. A hit exactly at 0.001 is rejected while the next float above is accepted. The
    // degenerate limit lies between 9e-10 (legs 3e-5 squared) and 1.6e-9 (legs 4e-5 squared).
    const TriangleCase cases[] = {
        {"inside, from the front", Point3(0.25f, 0.25f, 1), kDown, true},
        {"inside, from the back", Point3(0.25f, 0.25f, -1), Point3(0, 0, 1), true},
        {"on the edge u = 0", Point3(0, 0.5f, 1), kDown, true},
        {"on the edge v = 0", Point3(0.5f, 0, 1), kDown, true},
        {"on the edge u + v = 1", Point3(0.5f, 0.5f, 1), kDown, true},
        {"on the corner u = 1", Point3(1, 0, 1), kDown, true},
        {"just past the corner u = 1", Point3(std::nextafter(1.0f, 2.0f), 0, 1), kDown, false},
        {"outside past the hypotenuse", Point3(0.6f, 0.6f, 1), kDown, false},
        {"outside at negative u", Point3(-0.01f, 0.5f, 1), kDown, false},
        {"outside at negative v", Point3(0.5f, -0.01f, 1), kDown, false},
        {"edge-on (degenerate determinant)", Point3(-1, 0.25f, 0), Point3(1, 0, 0), false},
        {"triangle behind the origin", Point3(0.25f, 0.25f, 1), Point3(0, 0, 1), false},
        {"starting within the self-hit distance", Point3(0.25f, 0.25f, 0.0005f), kDown, false},
        // Straight down onto the plane z = 0: tt is exactly the origin's height.
        {"just within the self-hit distance", Point3(0.25f, 0.25f, std::nextafter(0.001f, 0.0f)), kDown, false},
        {"exactly the self-hit distance away", Point3(0.25f, 0.25f, 0.001f), kDown, false},
        {"just past the self-hit distance", Point3(0.25f, 0.25f, std::nextafter(0.001f, 1.0f)), kDown, true},
        // Seen straight down, the determinant is the legs' length squared.
        {"legs 4e-5: determinant 1.6e-9", Point3(1e-5f, 1e-5f, 1), kDown, true, 4e-5f},
        {"legs 3e-5: determinant 9e-10, degenerate", Point3(1e-5f, 1e-5f, 1), kDown, false, 3e-5f},
    };
    for (const TriangleCase& c : cases) {
        // Corner at the origin, legs along x and y: u runs along x, v along y.
        const RayTriangle tri{Point3(0, 0, 0), Point3(c.legs, 0, 0), Point3(0, c.legs, 0)};
        // Only the returned flag is checked; tt is initialised but its value is not compared.
        float tt = 0.0f;
        EXPECT_EQ(RayHitsTriangle(c.origin, c.dir, tri, tt), c.hits) << c.name;
    }
}

using Raycast = SurfaceTest;

// The up-facing square is at z = 0 and the flipped one at z = 2; the direction has length 3, not
// 1, and the hit is still expected at z = 2.
TEST_F(Raycast, TakesTheNearestOfStackedSurfacesWithItsWindingNormal)
{
    AddSurface(Square(10, 0));
    AddSurface(Square(10, 2, true));
    Point3 pos, normal;
    ASSERT_TRUE(Cast(Point3(1, 1, 10), Point3(0, 0, -3), pos, normal));
    EXPECT_POINT_NEAR(pos, Point3(1, 1, 2), 1e-5f);
    EXPECT_POINT_NEAR(normal, Point3(0, 0, -1), 1e-6f);  // the face's winding, not the side the ray came from
}

// The origin is 0.0005 above the square at z = 0, within the self-hit distance, so that square is
// skipped and the one at z = −1 is hit.
TEST_F(Raycast, IgnoresTheSurfaceTheRayStartsOnAndTakesTheNextOne)
{
    AddSurface(Square(10, 0));
    AddSurface(Square(10, -1));
    Point3 pos, normal;
    ASSERT_TRUE(Cast(Point3(1, 1, 0.0005f), kDown, pos, normal));
    EXPECT_POINT_NEAR(pos, Point3(1, 1, -1), 1e-5f);
}

// Both squares lie at z = 0, so they are hit at equal distances; the −z normal shows that the
// flipped square, added first, is kept and the later one replaces it only when strictly nearer.
TEST_F(Raycast, OnEqualDistancesTheEarlierSurfaceWins)
{
    AddSurface(Square(10, 0, true));
    AddSurface(Square(10, 0));
    Point3 pos, normal;
    ASSERT_TRUE(Cast(Point3(1, 2, 5), kDown, pos, normal));
    EXPECT_POINT_NEAR(normal, Point3(0, 0, -1), 1e-6f);
}

TEST_F(Raycast, DecidesByWorldDistanceOnScaledSurfaces)
{
    // In its own space the scaled square is 1 unit below the origin, the plain one 8; in the world it is farther.
    AddSurface(Square(1, 1), ScaleMatrix(Point3(10, 10, 10)));
    AddSurface(Square(10, 12));
    Point3 pos, normal;
    // Square(1, 1) scaled by 10 lies at world z = 10, 10 units from z = 20, while the plain square
    // at z = 12 is 8 away, so the hit is expected at z = 12.
    ASSERT_TRUE(Cast(Point3(0.5f, 0.5f, 20), kDown, pos, normal));
    EXPECT_POINT_NEAR(pos, Point3(0.5f, 0.5f, 12), 1e-5f);
}

TEST_F(Raycast, HitsRotatedScaledAndOffsetSurfacesWhereTheyAre)
{
    Matrix3 offset = RotateYMatrix(0.3f);
    offset.Translate(Point3(0, 1, 0));
    HostNode* node = AddSurface(Square(4, 0), TiltedStretchedMoved(), offset);
    const Matrix3 worldFromObject = node->GetObjectTM(0);
    // The target is a point of the square carried by the object transform, so the expected hit and
    // normal both come from worldFromObject.
    const Point3 target = worldFromObject.PointTransform(Point3(0.5f, -0.7f, 0));
    const Point3 from = target + Point3(3, 4, 12);
    Point3 pos, normal;
    ASSERT_TRUE(Cast(from, (target - from) * 0.1f, pos, normal));
    EXPECT_POINT_NEAR(pos, target, 1e-4f);
    EXPECT_POINT_NEAR(normal, Normalize(VectorTransform(worldFromObject, Point3(0, 0, 1))), 1e-5f);
}

TEST_F(Raycast, AMissLeavesTheOutputsAsTheyWere)
{
    AddSurface(Square(10, 0));
    // An empty mesh is in the surface list as well, so each miss must also pass a surface with no
    // faces.
    AddSurface(MeshOf({}));
    const Point3 misses[][2] = {
        {Point3(0, 0, -5), kDown},             // surface behind the origin
        {Point3(20, 0, 5), kDown},             // beside the surface, parallel to its x slab
        {Point3(0, 0, 5), Point3(1, 0, 0)},    // parallel to the surface
    };
    for (const auto& ray : misses) {
        Point3 pos = kUntouched, normal = kUntouched;
        EXPECT_FALSE(Cast(ray[0], ray[1], pos, normal));
        EXPECT_EQ(pos, kUntouched);
        EXPECT_EQ(normal, kUntouched);
    }
}

// The snapshots are built directly at time 0; the bounds are exact, with zero tolerance, because
// the square's corners are ±2 at z = 1 in object space.
TEST_F(Raycast, SnapshotHoldsTheMeshItsBoundsAndTransforms)
{
    const Matrix3 tm = TiltedStretchedMoved();
    HostNode* node = AddSurface(Square(4, 1), tm);
    object->UpdateSurfaceSnapshots(0);
    ASSERT_EQ(object->surfaceSnapshots.size(), 1u);
    const SurfaceSnapshot& snapshot = object->surfaceSnapshots[0];
    EXPECT_EQ(snapshot.node, node);
    EXPECT_EQ(snapshot.mesh.getNumFaces(), 2);
    EXPECT_POINT_NEAR(snapshot.localBounds.pmin, Point3(-2, -2, 1), 0.0f);
    EXPECT_POINT_NEAR(snapshot.localBounds.pmax, Point3(2, 2, 1), 0.0f);
    EXPECT_EQ(snapshot.objectTM, tm);
    EXPECT_MATRIX_NEAR(snapshot.objectTM * snapshot.inverseTM, Matrix3(1), 1e-5f);
}

TEST_F(Raycast, FaceNamingAMissingVertexIsNeverHit)
{
    // The square's two faces hold six vertices: 6 is the first index past them.
    const struct {
        int corner;
        DWORD index;
    } cases[] = {{2, 99}, {0, 6}, {1, 6}, {2, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "corner " << c.corner << " names vertex " << c.index);
        Mesh mesh = Square(10, 0);
        mesh.faces[0].v[c.corner] = c.index;
        // Clearing the list leaves only this round's mesh; face 1 must still be hit, so one bad
        // face does not drop the whole mesh.
        object->surfaceHandles.clear();
        AddSurface(mesh);
        Point3 pos, normal;
        EXPECT_FALSE(Cast(Point3(2, -1, 5), kDown, pos, normal));  // only face 0 covers this point
        EXPECT_TRUE(Cast(Point3(-2, 1, 5), kDown, pos, normal));
    }
}

// An object that claims it converts to a mesh but gives none, counting the attempts.
class RefusingObject : public GeomObject {
public:
    Class_ID ClassID() override { return Class_ID(0x7E5A00F1, 0); }
    // Claims it can convert only to the triangle-object class, so the cast asks it to convert.
    int CanConvertToType(Class_ID type) override { return type == triObjectClassID; }
    // Every attempt is counted and returns null, so the snapshot builder gets nothing back.
    Object* ConvertToType(TimeValue, Class_ID) override
    {
        ++conversions;
        return nullptr;
    }
    int conversions = 0;
};

// The four surfaces are a refusing object, a helper with no geometry, a node with no object and
// the made-up handle 4242. None gives a snapshot, and conversion is attempted once per time value:
// repeating time 10 does not retry, time 11 retries, and marking the snapshots dirty retries at
// the same time.
TEST_F(Raycast, FailingSurfacesAreLeftOutAndNotRetriedAtTheSameTime)
{
    auto* refusing = new RefusingObject;
    object->surfaceHandles = {AddNode(L"Refusing", refusing)->GetHandle(), AddNode(L"Helper", new HostHelperObject)->GetHandle(),
                              AddNode(L"Empty", nullptr)->GetHandle(), 4242};
    Point3 pos, normal;
    EXPECT_FALSE(Cast(Point3(0, 0, 5), kDown, pos, normal, 10));
    EXPECT_TRUE(object->surfaceSnapshots.empty());
    EXPECT_FALSE(object->snapshotsDirty);
    EXPECT_EQ(refusing->conversions, 1);

    EXPECT_FALSE(Cast(Point3(0, 0, 5), kDown, pos, normal, 10));
    EXPECT_EQ(refusing->conversions, 1);
    EXPECT_FALSE(Cast(Point3(0, 0, 5), kDown, pos, normal, 11));
    EXPECT_EQ(refusing->conversions, 2);
    object->snapshotsDirty = true;
    EXPECT_FALSE(Cast(Point3(0, 0, 5), kDown, pos, normal, 11));
    EXPECT_EQ(refusing->conversions, 3);
}

// Snapshots are kept per time: moving the node without marking them dirty goes unseen at time 0,
// and casting at 160 rebuilds them and sees the square at z = 3.
TEST_F(Raycast, ANewTimeRebuildsTheSnapshotsAndTheSameTimeReusesThem)
{
    HostNode* node = AddSurface(Square(10, 0));
    Point3 pos, normal;
    ASSERT_TRUE(Cast(Point3(1, 1, 10), kDown, pos, normal, 0));
    node->SetNodeTM(TransMatrix(Point3(0, 0, 3)));
    ASSERT_TRUE(Cast(Point3(1, 1, 10), kDown, pos, normal, 0));
    EXPECT_POINT_NEAR(pos, Point3(1, 1, 0), 1e-6f);  // moved without a change at the same time: not noticed
    ASSERT_TRUE(Cast(Point3(1, 1, 10), kDown, pos, normal, 160));
    EXPECT_POINT_NEAR(pos, Point3(1, 1, 3), 1e-6f);
    EXPECT_EQ(object->snapshotTime, 160);
}

TEST_F(Raycast, WithoutAHostEveryCastMisses)
{
    AddSurface(Square(10, 0));
    SetCOREInterface(nullptr);
    Point3 pos, normal;
    EXPECT_FALSE(Cast(Point3(0, 0, 5), kDown, pos, normal));
    // The host is restored before the check, so the rest of the test and the fixture run with it
    // again.
    SetCOREInterface(&core);
    EXPECT_TRUE(object->surfaceSnapshots.empty());
}

} // namespace
} // namespace verdigo::test
