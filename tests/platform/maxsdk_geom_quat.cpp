/*
 * Checks conversions between rotation matrices, Quat and AngAxis. Round trips must recover the
 * axis and angle, and reported angles lie in [0, pi], with the axis flipped for negative or large
 * angles. A half turn keeps its axis only up to sign, identity and zero-axis inputs give angle
 * zero, and Quat components follow the half-angle form.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "matrix3.h"
#include "maxsdk_geom_expect.h"
#include "quat.h"

namespace {

// A plain axis and angle pair for the case tables, kept apart from the AngAxis under test.
struct AxisAngle {
    Point3 axis;
    float angle;
};

// Matrix3 -> Quat -> AngAxis gives back what SetRotate was given (angles in [0, pi)).
TEST(MaxsdkGeomQuat, MatrixToAxisAngleRoundTrip) {
    // The last case turns by only 0.001 rad, which leaves the axis poorly determined, so its axis
    // tolerance is loosened below.
    const AxisAngle cases[] = {
        {Point3::XAxis, 0.3f},
        {Point3::YAxis, 1.2f},
        {Point3::ZAxis, kPi / 2},
        {Normalize(Point3(1, 2, 3)), 2.5f},
        {Normalize(Point3(-1, 0.5f, 0.2f)), 3.1f},  // near a half turn: the non-trace branch
        {Normalize(Point3(0.1f, -1, 0.1f)), 0.001f},
    };
    for (const AxisAngle& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axis " << ::testing::PrintToString(c.axis) << " angle " << c.angle);
        Matrix3 m;
        m.SetRotate(AngAxis(c.axis, c.angle));
        // Braces keep this from parsing as a function declaration.
        const AngAxis back{Quat(m)};
        EXPECT_NEAR(back.angle, c.angle, 1e-4f);
        EXPECT_POINT_NEAR(back.axis, c.axis, c.angle < 0.01f ? 2e-2f : 1e-4f);
        // AngAxis built straight from the matrix must report the same angle.
        const AngAxis direct(m);
        EXPECT_NEAR(direct.angle, c.angle, 1e-4f);
    }
}

// An angle beyond pi, or a negative one, comes back as the same rotation with the angle in [0, pi].
TEST(MaxsdkGeomQuat, AnglesAreReportedInZeroToPi) {
    const struct {
        AxisAngle given, reported;
    } cases[] = {
        {{Point3::ZAxis, -0.5f}, {-Point3::ZAxis, 0.5f}},
        {{Point3::ZAxis, 2 * kPi - 0.5f}, {-Point3::ZAxis, 0.5f}},
        {{Point3::XAxis, 3 * kPi / 2}, {-Point3::XAxis, kPi / 2}},
    };
    for (const auto& c : cases) {
        Matrix3 m;
        m.SetRotate(AngAxis(c.given.axis, c.given.angle));
        const AngAxis back{Quat(m)};
        EXPECT_NEAR(back.angle, c.reported.angle, 1e-4f) << c.given.angle;
        EXPECT_POINT_NEAR(back.axis, c.reported.axis, 1e-4f);
    }
}

TEST(MaxsdkGeomQuat, HalfTurnKeepsItsAxisUpToSign) {
    Matrix3 m;
    m.SetRotate(AngAxis(Point3::XAxis, kPi));
    const AngAxis back{Quat(m)};
    EXPECT_NEAR(back.angle, kPi, 1e-4f);
    // At pi the axis and its negation give the same rotation, so only the size of x is checked.
    EXPECT_NEAR(std::fabs(back.axis.x), 1.0f, 1e-5f);
    // Z going to -Z confirms the matrix really is a half turn.
    EXPECT_POINT_NEAR(Point3::ZAxis * m, -Point3::ZAxis, kGeomTolerance);
}

TEST(MaxsdkGeomQuat, IdentityHasAngleZero) {
    const Quat fromIdentity{Matrix3(1)};
    EXPECT_TRUE(fromIdentity.IsIdentity());
    const AngAxis aa(fromIdentity);
    EXPECT_EQ(aa.angle, 0.0f);
    // With angle zero the axis carries no information, and X is what gets reported.
    EXPECT_EQ(aa.axis, Point3::XAxis);
    EXPECT_TRUE(Quat(AngAxis(Point3::ZAxis, 0.0f)).IsIdentity());
    EXPECT_TRUE(Quat(AngAxis(Point3::Origin, 1.0f)).IsIdentity()) << "a zero axis is no rotation";
}

// The particle orientation of a quarter turn about Z: axis times angle is (0, 0, pi/2).
TEST(MaxsdkGeomQuat, QuarterTurnAboutZ) {
    const AngAxis aa{Quat(RotateZMatrix(kPi / 2))};
    EXPECT_POINT_NEAR(aa.axis * aa.angle, Point3(0.0f, 0.0f, kPi / 2), 1e-5f);
}

TEST(MaxsdkGeomQuat, QuatFromAxisAngleAndBackToMatrix) {
    const Quat q(AngAxis(Point3::YAxis, 1.0f));
    // The components are sin and cos of half the angle: 1 rad gives sin(0.5) on y and cos(0.5) on
    // w.
    EXPECT_NEAR(q.y, std::sin(0.5f), 1e-6f);
    EXPECT_NEAR(q.w, std::cos(0.5f), 1e-6f);
    Matrix3 m;
    q.MakeMatrix(m);
    EXPECT_MATRIX_NEAR(m, RotateYMatrix(1.0f), kGeomTolerance);

    Quat zero(0, 0, 0, 0);
    // Normalising the all-zero quaternion yields the identity rather than NaN.
    EXPECT_TRUE(zero.Normalize().IsIdentity());
}

}  // namespace
