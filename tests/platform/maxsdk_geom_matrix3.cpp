/*
 * Checks the row-vector conventions of Matrix3: points multiply on the left, rows 0 to 2 hold the
 * linear part, row 3 holds the translation, and products apply in reading order. Rotations are
 * built by every available route and compared with matrices written out by hand. Further tests
 * cover products, point and vector transforms, scaling and translation, the identity flags each
 * builder promises, and inversion of random, scaled and singular matrices. kC, kS and rows are
 * shared by the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "matrix3.h"
#include "maxsdk_geom_expect.h"
#include "quat.h"

namespace {

// kC and kS are the cosine and sine of 0.3 rad (about 0.955 and 0.296), the entries every
// hand-written rotation below uses.
const float kC = std::cos(0.3f);
const float kS = std::sin(0.3f);

// The fourth row is the translation; it defaults to the origin so a pure 3x3 part can be written
// alone.
Matrix3 rows(const Point3& r0, const Point3& r1, const Point3& r2, const Point3& r3 = Point3::Origin) {
    return Matrix3(r0, r1, r2, r3);
}

struct RotationCase {
    const char* name;
    std::function<Matrix3()> build;
    Matrix3 expected;  // written out by hand in the row-vector, right-handed sense
};

// Every way of building a rotation of 0.3 rad about a coordinate axis must give the same matrix.
TEST(MaxsdkGeomMatrix3, RotationsMatchHandComputedMatrices) {
    // Row 1 is the image of the Y axis: (0, c, s) tilts Y toward +Z for a positive angle, the
    // right-handed sense.
    const Matrix3 rx = rows({1, 0, 0}, {0.0f, kC, kS}, {0.0f, -kS, kC});
    // About Y the sines swap places: X goes to (c, 0, -s), toward -Z, and Z goes to (s, 0, c),
    // toward +X.
    const Matrix3 ry = rows({kC, 0.0f, -kS}, {0, 1, 0}, {kS, 0.0f, kC});
    // X goes to (c, s, 0), toward +Y.
    const Matrix3 rz = rows({kC, kS, 0.0f}, {-kS, kC, 0.0f}, {0, 0, 1});
    // The unnormalised axis (0, 0, 5) must give the same matrix as the unit Z axis. The Quat holds
    // the half angle 0.15 as sin on z and cos on w, which encodes 0.3 rad about Z.
    const RotationCase cases[] = {
        {"RotateXMatrix", [] { return RotateXMatrix(0.3f); }, rx},
        {"RotateYMatrix", [] { return RotateYMatrix(0.3f); }, ry},
        {"RotateZMatrix", [] { return RotateZMatrix(0.3f); }, rz},
        {"RotateX", [] { Matrix3 m(1); m.RotateX(0.3f); return m; }, rx},
        {"RotateY", [] { Matrix3 m(1); m.RotateY(0.3f); return m; }, ry},
        {"RotateZ", [] { Matrix3 m(1); m.RotateZ(0.3f); return m; }, rz},
        {"PreRotateZ", [] { Matrix3 m(1); m.PreRotateZ(0.3f); return m; }, rz},
        {"SetRotate AngAxis X", [] { Matrix3 m; m.SetRotate(AngAxis(Point3::XAxis, 0.3f)); return m; }, rx},
        {"SetRotate AngAxis Y", [] { Matrix3 m; m.SetRotate(AngAxis(Point3::YAxis, 0.3f)); return m; }, ry},
        {"SetRotate AngAxis Z", [] { Matrix3 m; m.SetRotate(AngAxis(Point3::ZAxis, 0.3f)); return m; }, rz},
        {"SetRotate unnormalised axis", [] { Matrix3 m; m.SetRotate(AngAxis(Point3(0, 0, 5), 0.3f)); return m; }, rz},
        {"SetRotate Quat", [] { Matrix3 m; m.SetRotate(Quat(0.0f, 0.0f, std::sin(0.15f), std::cos(0.15f))); return m; }, rz},
    };
    for (const RotationCase& c : cases) {
        // All cases share one assertion, so the trace names the case that failed.
        SCOPED_TRACE(c.name);
        EXPECT_MATRIX_NEAR(c.build(), c.expected, kGeomTolerance);
    }
}

// A quarter turn carries each axis onto the next one (counterclockwise looking down the axis).
TEST(MaxsdkGeomMatrix3, QuarterTurnsCarryAxesCounterclockwise) {
    const struct {
        Matrix3 rotation;
        Point3 from, to;
    } cases[] = {
        {RotateXMatrix(kPi / 2), Point3::YAxis, Point3::ZAxis},
        {RotateYMatrix(kPi / 2), Point3::ZAxis, Point3::XAxis},
        {RotateZMatrix(kPi / 2), Point3::XAxis, Point3::YAxis},
        {RotateZMatrix(-kPi / 2), Point3::YAxis, Point3::XAxis},
    };
    // from * rotation applies the rotation to a row vector. The last case turns by -pi/2 and
    // undoes the third, taking Y back to X.
    for (const auto& c : cases) EXPECT_POINT_NEAR(c.from * c.rotation, c.to, kGeomTolerance);
}

// SetRotate(AngAxis(Normalize(Z ^ n), acos(n.z))) turns the local +Z axis onto n.
TEST(MaxsdkGeomMatrix3, AxisAngleFromZTowardsNormalCarriesZOntoNormal) {
    // The list includes -Y and a normal close to -Z, where Z ^ n is tiny and acos(n.z) is near pi.
    // Exact +Z and -Z are absent because Z ^ n is zero for them.
    const Point3 normals[] = {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {1, 2, 3}, {-0.3f, 0.2f, -0.9f}, {0.01f, 0, -1}};
    for (const Point3& raw : normals) {
        const Point3 n = Normalize(raw);
        Matrix3 m;
        // For n = (1, 0, 0): Z ^ X is Y and acos(0) is pi/2, and a quarter turn about Y takes Z to
        // X.
        m.SetRotate(AngAxis(Normalize(Point3::ZAxis ^ n), std::acos(n.z)));
        EXPECT_POINT_NEAR(Point3::ZAxis * m, n, kGeomTolerance) << "normal " << ::testing::PrintToString(raw);
    }
}

// SetRotate overwrites the scale (2, 3, 4) and the translation (7, 8, 9) as well. The translation
// must come back exactly zero, not just near zero.
TEST(MaxsdkGeomMatrix3, SetRotateReplacesTheWholeMatrix) {
    Matrix3 m = ScaleMatrix(Point3(2, 3, 4));
    m.SetTrans(Point3(7, 8, 9));
    m.SetRotate(AngAxis(Point3::ZAxis, 0.3f));
    EXPECT_MATRIX_NEAR(m, RotateZMatrix(0.3f), kGeomTolerance);
    EXPECT_EQ(m.GetTrans(), Point3::Origin);
}

// Post-multiplying rotations appends them: identity; RotateX(a); RotateY(b) is Rx * Ry, so a point
// turns about X first.
TEST(MaxsdkGeomMatrix3, IncrementalRotationsAppendInCallOrder) {
    Matrix3 r(1);
    r.RotateX(0.4f);
    r.RotateY(-1.1f);
    r.RotateZ(2.0f);
    // RotateX, RotateY and RotateZ multiply on the right, so the expected product lists the
    // factors in call order.
    EXPECT_MATRIX_NEAR(r, RotateXMatrix(0.4f) * RotateYMatrix(-1.1f) * RotateZMatrix(2.0f), kGeomTolerance);

    Matrix3 pre(1);
    pre.PreRotateX(0.4f);
    pre.PreRotateY(-1.1f);
    // PreRotate multiplies on the left, so the later call comes first in the product.
    EXPECT_MATRIX_NEAR(pre, RotateYMatrix(-1.1f) * RotateXMatrix(0.4f), kGeomTolerance);

    // About X first: Y goes to Z, then the quarter turn about Y takes Z to X.
    Matrix3 q(1);
    q.RotateX(kPi / 2);
    q.RotateY(kPi / 2);
    // With this order, Y goes to Z and then to X. With the order reversed, Y would stay Y under
    // the Y turn and end at Z.
    EXPECT_POINT_NEAR(Point3::YAxis * q, Point3::XAxis, kGeomTolerance);
}

TEST(MaxsdkGeomMatrix3, ProductsComposeAsRowVectorMaps) {
    // Both matrices have nonzero translation rows, so the check also covers how translations
    // compose.
    const Matrix3 a = rows({1, 2, 0}, {0, 1, 3}, {4, 0, 1}, {1, -1, 2});
    const Matrix3 b = rows({0, 1, 1}, {2, 0, 1}, {1, 1, 0}, {-3, 5, 1});
    const Point3 p(0.5f, -2, 3);
    // Applying a first and b second equals one application of the product a * b.
    EXPECT_POINT_NEAR(p * (a * b), (p * a) * b, kGeomTolerance);
    Matrix3 c = a;
    c *= b;
    // The comparison is exact, so *= and * must give identical results.
    EXPECT_EQ(c, a * b);
}

TEST(MaxsdkGeomMatrix3, PointAndVectorTransforms) {
    // The linear part sends X to Y and Y to -X and doubles Z; row 3 translates by (10, 20, 30).
    const Matrix3 m = rows({0, 1, 0}, {-1, 0, 0}, {0, 0, 2}, {10, 20, 30});
    const Point3 p(1, 2, 3);
    // Worked value for p = (1, 2, 3): 1*(0,1,0) + 2*(-1,0,0) + 3*(0,0,2) = (-2, 1, 6).
    const Point3 rotated(-2, 1, 6);
    EXPECT_EQ(m.PointTransform(p), rotated + Point3(10, 20, 30));
    EXPECT_EQ(p * m, rotated + Point3(10, 20, 30));
    // VectorTransform ignores row 3. The member form and the free function, with either argument
    // order, must agree.
    EXPECT_EQ(m.VectorTransform(p), rotated);
    EXPECT_EQ(VectorTransform(m, p), rotated);
    EXPECT_EQ(VectorTransform(p, m), rotated);
}

TEST(MaxsdkGeomMatrix3, ScaleTranslateAndRowAccess) {
    EXPECT_EQ(ScaleMatrix(Point3(2, 3, 4)), rows({2, 0, 0}, {0, 3, 0}, {0, 0, 4}));
    EXPECT_EQ(Point3(1, 1, 1) * ScaleMatrix(Point3(2, 3, 4)), Point3(2, 3, 4));
    EXPECT_EQ(TransMatrix(Point3(1, 2, 3)), rows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}));

    Matrix3 m(1);
    m.SetTrans(Point3(1, 2, 3));
    // Translate adds to the current translation: (1,2,3) + (1,1,1) = (2,3,4).
    m.Translate(Point3(1, 1, 1));
    EXPECT_EQ(m.GetTrans(), Point3(2, 3, 4));
    // Without the second argument, Scale leaves the translation alone. With true, the translation
    // is scaled too: (2,3,4)*2 = (4,6,8).
    m.Scale(Point3(2, 2, 2));
    EXPECT_EQ(m.GetTrans(), Point3(2, 3, 4)) << "translation kept by default";
    EXPECT_EQ(m.GetRow(0), Point3(2, 0, 0));
    m.Scale(Point3(2, 2, 2), true);
    EXPECT_EQ(m.GetTrans(), Point3(4, 6, 8));

    m.SetRow(1, Point3(5, 6, 7));
    EXPECT_EQ(m[1], Point3(5, 6, 7));
    m[2][1] = 9.0f;
    // Row 2 started as (0,0,1) and was doubled twice to (0,0,4); writing entry [2][1] in place
    // gives (0,9,4).
    EXPECT_EQ(m.GetRow(2), Point3(0, 9, 4));
    m.Zero();
    // Zero matches the default constructor, so a default Matrix3 is all zeros.
    EXPECT_EQ(m, Matrix3());
}

// Flags mark only parts known to be identity. The mirror has scale -1, so it keeps just POS_IDENT.
// SetRow and SetTrans drop the flags of what they touch even when the written value equals the
// identity's. ValidateFlags recomputes the flags from the values.
TEST(MaxsdkGeomMatrix3, IdentityFlagsAreKeptAsPromises) {
    const struct {
        const char* name;
        Matrix3 m;
        uint32_t flags;
    } cases[] = {
        {"default", Matrix3(), 0},
        {"Matrix3(0)", Matrix3(0), 0},
        {"Matrix3(1)", Matrix3(1), MAT_IDENT},
        {"TransMatrix", TransMatrix(Point3(1, 0, 0)), ROT_IDENT | SCL_IDENT},
        {"ScaleMatrix", ScaleMatrix(Point3(2, 2, 2)), POS_IDENT | ROT_IDENT},
        {"mirror", ScaleMatrix(Point3(-1, 1, 1)), POS_IDENT},
        {"rotation", RotateZMatrix(0.3f), POS_IDENT},
        {"product", TransMatrix(Point3(1, 2, 3)) * ScaleMatrix(Point3(2, 2, 2)), ROT_IDENT},
        {"identity quat", [] { Matrix3 m; m.SetRotate(Quat()); return m; }(), MAT_IDENT},
        {"row set on identity", [] { Matrix3 m(1); m.SetRow(0, Point3::XAxis); return m; }(), POS_IDENT},
        {"translation set", [] { Matrix3 m(1); m.SetTrans(Point3::Origin); return m; }(), ROT_IDENT | SCL_IDENT},
        {"validated rows", [] { Matrix3 m(Point3::XAxis, Point3::YAxis, Point3::ZAxis, Point3::Origin); m.ValidateFlags(); return m; }(), MAT_IDENT},
    };
    for (const auto& c : cases) EXPECT_EQ(c.m.GetIdentFlags(), c.flags) << c.name;

    Matrix3 m(1);
    // Clearing one flag leaves the entries unchanged yet makes IsIdentity false, so IsIdentity
    // goes by the flags.
    m.ClearIdentFlag(POS_IDENT);
    EXPECT_EQ(m.GetIdentFlags(), ROT_IDENT | SCL_IDENT);
    EXPECT_FALSE(m.IsIdentity());
    m.SetIdentFlags(MAT_IDENT);
    EXPECT_TRUE(m.IsIdentity());
}

// Fills all four rows, translation included, with entries uniform in [-3, 3). The caller's engine
// makes the sequence reproducible from the seed.
Matrix3 randomAffine(std::mt19937& rng) {
    std::uniform_real_distribution<float> entry(-3.0f, 3.0f);
    Matrix3 m;
    for (int i = 0; i < 4; ++i) m.SetRow(i, Point3(entry(rng), entry(rng), entry(rng)));
    return m;
}

TEST(MaxsdkGeomMatrix3, InverseUndoesRandomAffineMatrices) {
    const unsigned seed = 20260505;
    std::mt19937 rng(seed);
    int tested = 0;
    // Only accepted matrices raise the count, so exactly 200 are checked however many are skipped.
    while (tested < 200) {
        const Matrix3 m = randomAffine(rng);
        // The scalar triple product of rows 0 to 2 is the determinant of the linear part; the
        // translation row does not affect invertibility.
        const float det = (m[0] ^ m[1]) % m[2];
        if (std::fabs(det) < 0.05f) continue;  // badly conditioned: float round-off would dominate
        ++tested;
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", matrix " << ::testing::PrintToString(m));
        // Both orders of multiplication must give the identity.
        EXPECT_MATRIX_NEAR(m * Inverse(m), Matrix3(1), 1e-3f);
        EXPECT_MATRIX_NEAR(Inverse(m) * m, Matrix3(1), 1e-3f);
    }
}

TEST(MaxsdkGeomMatrix3, InverseOfRigidAndScaledTransforms) {
    Matrix3 m = ScaleMatrix(Point3(2, 2, 2));
    // RotateZ multiplies on the right, so points are scaled first and then rotated. SetTrans then
    // replaces the zero translation.
    m.RotateZ(0.7f);
    m.SetTrans(Point3(5, -4, 3));
    const Point3 p(1, 2, 3);
    EXPECT_POINT_NEAR((p * m) * Inverse(m), p, kGeomTolerance);
    // Tiny but regular scales invert exactly as well: there is no absolute determinant threshold.
    EXPECT_MATRIX_NEAR(Inverse(ScaleMatrix(Point3(1e-4f, 1e-4f, 1e-4f))), ScaleMatrix(Point3(1e4f, 1e4f, 1e4f)), 0.1f);
    // The inverse of a flagged identity keeps MAT_IDENT.
    EXPECT_EQ(Inverse(Matrix3(1)).GetIdentFlags(), MAT_IDENT);
}

TEST(MaxsdkGeomMatrix3, SingularInverseIsTheZeroMatrix) {
    // The cases are the zero matrix, a zero scale on Y, a matrix whose row 1 is twice row 0, and a
    // scale whose reciprocal overflows float.
    const Matrix3 cases[] = {
        Matrix3(),
        ScaleMatrix(Point3(1, 0, 1)),
        rows({1, 2, 3}, {2, 4, 6}, {0, 0, 1}, {5, 5, 5}),
        ScaleMatrix(Point3(1e-39f, 1, 1)),  // the inverse's 1e39 is beyond float range
    };
    for (const Matrix3& m : cases) {
        const Matrix3 inv = Inverse(m);
        // A singular input yields the all-zero matrix with no identity flags, not infinities or
        // NaN.
        EXPECT_EQ(inv, Matrix3()) << ::testing::PrintToString(m);
        EXPECT_EQ(inv.GetIdentFlags(), 0u);
    }
}

}  // namespace
