// The cast on a real mesh against an independent brute-force answer in double precision. The float cast may
// differ from the exact answer only where its rounding could: on triangles whose barycentric test or determinant
// lies within a bound of float error around the thresholds. The reference therefore gives the faces surely hit
// (strict) and the faces possibly hit (loose), and the cast must lie between them.
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <sys/stat.h>

#include "platform/maxsdk_geom_expect.h"
#include "scene/obj_import.h"
#include "surface_test_support.h"

namespace verdigo::test {
namespace {

// When this mesh file is absent the test skips instead of failing, so the suite still runs on
// machines without it.
const char* const kMeshPath = "/usr/share/assimp/models/OBJ/WusonOBJ.obj";
// surelyNearest starts here and keeps the value when no face is surely hit; the miss branch of the
// test compares against it exactly.
const double kInfinity = std::numeric_limits<double>::infinity();
// Float rounding bound: this many float epsilons per unit of the magnitudes a quantity is computed from.
const double kRoundingEpsilons = 32.0;
// Relative to the hit distance: the test scales it by 1 + dist, so a hit 99 units away gets 1e-4 ×
// 100 = 0.01.
const double kDistanceTolerance = 1e-4;
// Compared with the length of the difference of two unit normals, which for small angles is about
// the angle in radians.
const float kNormalTolerance = 1e-3f;
// One ray in eight is reversed into a sure miss, and more than a quarter of all rays (over 100)
// must hit.
const int kRayCount = 400;

// A double vector, so the reference does not share the float rounding of the cast it checks.
struct D3 {
    double x = 0, y = 0, z = 0;
};
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Len(D3 a) { return std::sqrt(Dot(a, a)); }
D3 D(const Point3& p) { return {p.x, p.y, p.z}; }

// worldFromObject in double, and its exact inverse by cofactors.
struct Affine {
    // Rows 0 to 2 are the images of the x, y and z axes and row 3 is the translation, as Vector
    // and Point apply them.
    D3 row[4];
    D3 Vector(D3 v) const { return row[0] * v.x + row[1] * v.y + row[2] * v.z; }
    D3 Point(D3 p) const { return Vector(p) + row[3]; }
};

Affine ToAffine(const Matrix3& m)
{
    return {{D(m[0]), D(m[1]), D(m[2]), D(m[3])}};
}

// Inverts the 3×3 part by cross products: row i of the matrix dotted with c_j gives det when i
// equals j and 0 otherwise, so the c_j divided by det are the columns of the inverse.
Affine InverseOf(const Affine& a)
{
    const D3 c0 = Cross(a.row[1], a.row[2]), c1 = Cross(a.row[2], a.row[0]), c2 = Cross(a.row[0], a.row[1]);
    const double det = Dot(a.row[0], c0);
    Affine inv;
    inv.row[0] = {c0.x / det, c1.x / det, c2.x / det};
    inv.row[1] = {c0.y / det, c1.y / det, c2.y / det};
    inv.row[2] = {c0.z / det, c1.z / det, c2.z / det};
    // Maps the translation back: if p' = p·M + t, then p = p'·M⁻¹ − t·M⁻¹.
    inv.row[3] = inv.Vector(a.row[3]) * -1.0;
    return inv;
}

struct Candidate {
    double dist;
    Point3 normal;
};

// The cast's hit must match one face in possible and must not lie beyond surelyNearest.
struct Reference {
    std::vector<Candidate> possible;  // faces the float test may accept
    double surelyNearest = kInfinity; // nearest face the float test must accept
};

// Runs the Möller–Trumbore test in double on every face in object space, with no culling, and
// keeps each face whose answer float rounding could change.
Reference BruteForce(const Mesh& mesh, const Matrix3& worldFromObject, const Ray& ray)
{
    const Affine world = ToAffine(worldFromObject);
    const Affine object = InverseOf(world);
    const D3 o = object.Point(D(ray.p));
    D3 d = object.Vector(D(ray.dir));
    d = d * (1.0 / Len(d));
    Reference ref;
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        const D3 a = D(mesh.verts[mesh.faces[f].v[0]]);
        const D3 e1 = D(mesh.verts[mesh.faces[f].v[1]]) - a;
        const D3 e2 = D(mesh.verts[mesh.faces[f].v[2]]) - a;
        const D3 p = Cross(d, e2);
        const double det = Dot(e1, p);
        // Only an exactly zero determinant is skipped here; faces that are nearly degenerate are
        // judged against the thresholds with detSlack.
        if (det == 0.0) continue;
        const D3 s = o - a;
        const double u = Dot(s, p) / det;
        const D3 q = Cross(s, e1);
        const double v = Dot(d, q) / det;
        const double tt = Dot(e2, q) / det;
        const double magnitude = Len(o) + Len(a) + Len(s) + Len(e1) + Len(e2);
        // u, v and tt are each divided by det, so their error grows with the magnitudes and
        // shrinks with |det|. For example, with edges of length 1, a magnitude of 10 and det = 1,
        // slack = 32 × 1.19e-7 × 2 × 10 ≈ 7.6e-5.
        const double slack = kRoundingEpsilons * FLT_EPSILON * (Len(e1) + Len(e2)) * magnitude / std::fabs(det);
        // det is a triple product of e1, the unit d and e2, so its rounding scales with |e1|·|e2|.
        const double detSlack = kRoundingEpsilons * FLT_EPSILON * Len(e1) * Len(e2);
        // Each threshold is widened outward by its slack, so this test accepts every face a float
        // test within the bound might accept.
        const bool possible = u >= -slack && u <= 1 + slack && v >= -slack && u + v <= 1 + slack &&
                              tt > kSelfHitDistance - slack && std::fabs(det) + detSlack >= kDegenerateDeterminant;
        if (!possible) continue;
        const double dist = Len(world.Point(o + d * tt) - D(ray.p));
        const D3 n = world.Vector(Cross(e1, e2));
        const double nl = Len(n);
        ref.possible.push_back({dist, Point3(float(n.x / nl), float(n.y / nl), float(n.z / nl))});
        // Each threshold is moved inward by the same slack, so any float result within the bound
        // must accept this face.
        const bool sure = u >= slack && u <= 1 - slack && v >= slack && u + v <= 1 - slack &&
                          tt > kSelfHitDistance + slack && std::fabs(det) - detSlack >= kDegenerateDeterminant;
        if (sure && dist < ref.surelyNearest) ref.surelyNearest = dist;
    }
    return ref;
}

bool FileExists(const char* path)
{
    struct stat info {};
    return stat(path, &info) == 0;
}

using RaycastOnRealMesh = SurfaceTest;

TEST_F(RaycastOnRealMesh, AgreesWithADoublePrecisionBruteForce)
{
    if (!FileExists(kMeshPath)) GTEST_SKIP() << kMeshPath << " is not installed (package assimp-testmodels)";
    const Mesh mesh = host::ReadObjMesh(kMeshPath);
    Matrix3 offset = RotateYMatrix(0.3f);
    offset.Translate(Point3(0, 1, 0));
    HostNode* node = AddSurface(mesh, TiltedStretchedMoved(), offset);
    const Matrix3 worldFromObject = node->GetObjectTM(0);
    Box3 box;
    for (int v = 0; v < mesh.getNumVerts(); ++v) box += worldFromObject.PointTransform(mesh.verts[v]);
    const Point3 centre = box.Center();
    const float radius = Length(box.Width()) / 2;

    std::mt19937 random(20240505);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> length(0.1f, 10.0f);
    int hits = 0;
    for (int r = 0; r < kRayCount; ++r) {
        const Point3 from = centre + Normalize(Point3(unit(random), unit(random), unit(random))) * (2.5f * radius);
        // The target lies near the centre, within 0.3 of the box's width on each axis, so most
        // rays head into the mesh.
        const Point3 target = centre + box.Width() * 0.3f * Point3(unit(random), unit(random), unit(random));
        // A random length from 0.1 to 10 checks that the cast does not depend on a unit direction.
        Point3 dir = (target - from) * length(random);
        if (r % 8 == 7) dir = -dir;  // pointing away: a sure miss
        SCOPED_TRACE(::testing::Message() << "ray " << r << " from " << ::testing::PrintToString(from) << " dir "
                                          << ::testing::PrintToString(dir));
        const Ray ray{from, dir};
        const Reference ref = BruteForce(mesh, worldFromObject, ray);
        Point3 pos(-7, -7, -7), normal(-7, -7, -7);
        if (!Cast(from, dir, pos, normal)) {
            // A miss is allowed only when no face is surely hit; faces that are only possibly hit
            // may be missed.
            EXPECT_EQ(ref.surelyNearest, kInfinity) << "missed a triangle that is surely hit";
            EXPECT_EQ(pos, Point3(-7, -7, -7));
            EXPECT_EQ(normal, Point3(-7, -7, -7));
            continue;
        }
        ++hits;
        const double dist = Len(D(pos) - D(from));
        const double tolerance = kDistanceTolerance * (1.0 + dist);
        // The hit may not lie beyond the nearest surely hit face, though it may be a nearer face
        // that is only possibly hit.
        EXPECT_LE(dist, ref.surelyNearest + tolerance) << "a surely hit triangle is nearer";
        EXPECT_LE(Len(D(pos) - (D(from) + D(Normalize(dir)) * dist)), tolerance) << "the hit is off the ray";
        bool matched = false;
        // The hit must agree with one possible face in both distance and normal, not just in
        // distance.
        for (const Candidate& c : ref.possible) {
            if (std::fabs(c.dist - dist) <= tolerance && Length(c.normal - normal) <= kNormalTolerance) matched = true;
        }
        EXPECT_TRUE(matched) << "no triangle is hit at " << dist << " with normal " << ::testing::PrintToString(normal);
    }
    // Without this, a cast that always missed would pass whenever no face was surely hit.
    EXPECT_GT(hits, kRayCount / 4);
}

} // namespace
} // namespace verdigo::test
