/*
 * Checks Point3 arithmetic and the operator meanings the other tests rely on: * between two points
 * multiplies componentwise, % is the dot product and ^ is the right-handed cross product. It also
 * checks length and normalisation, including the zero vector.
 */
#include <gtest/gtest.h>

#include "maxsdk_geom_expect.h"
#include "point3.h"

namespace {

TEST(MaxsdkGeomPoint3, Arithmetic) {
    const Point3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Point3(5, -3, 9));
    EXPECT_EQ(a - b, Point3(-3, 7, -3));
    EXPECT_EQ(-a, Point3(-1, -2, -3));
    EXPECT_EQ(a * 2.0f, Point3(2, 4, 6));
    EXPECT_EQ(2.0f * a, Point3(2, 4, 6));
    EXPECT_EQ(a / 2.0f, Point3(0.5f, 1.0f, 1.5f));
    // Componentwise: (1*4, 2*-5, 3*6).
    EXPECT_EQ(a * b, Point3(4, -10, 18));
    // Dot product: 4 - 10 + 18 = 12.
    EXPECT_EQ(a % b, 12.0f);
    EXPECT_EQ(DotProd(a, b), 12.0f);
    Point3 c = a;
    c += b;
    c -= Point3(1, 1, 1);
    c *= 2.0f;
    // (5,-3,9) minus (1,1,1) is (4,-4,8), and doubled it is (8,-8,16).
    EXPECT_EQ(c, Point3(8, -8, 16));
    EXPECT_EQ(c[0], 8.0f);
    c[2] = 1.0f;
    EXPECT_EQ(c.z, 1.0f);
    EXPECT_NE(a, b);
}

// Right-handed cross product: each axis crossed with the next gives the third.
TEST(MaxsdkGeomPoint3, CrossProductIsRightHanded) {
    // For the general case: (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6, -3).
    const struct {
        Point3 a, b, cross;
    } cases[] = {
        {Point3::XAxis, Point3::YAxis, Point3::ZAxis},
        {Point3::YAxis, Point3::ZAxis, Point3::XAxis},
        {Point3::ZAxis, Point3::XAxis, Point3::YAxis},
        {Point3::YAxis, Point3::XAxis, -Point3::ZAxis},
        {Point3(1, 2, 3), Point3(4, 5, 6), Point3(-3, 6, -3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a ^ c.b, c.cross);
        EXPECT_EQ(CrossProd(c.a, c.b), c.cross);
    }
}

TEST(MaxsdkGeomPoint3, LengthAndNormalize) {
    // 9 + 16 + 144 = 169, so the length is exactly 13 and exact equality holds.
    const Point3 p(3, 4, 12);
    EXPECT_EQ(Length(p), 13.0f);
    EXPECT_EQ(LengthSquared(p), 169.0f);
    EXPECT_EQ(p.Length(), 13.0f);
    EXPECT_POINT_NEAR(Normalize(p), Point3(3.0f / 13, 4.0f / 13, 12.0f / 13), 1e-7f);
    EXPECT_POINT_NEAR(FNormalize(p), Normalize(p), 1e-7f);
    EXPECT_EQ(Normalize(Point3::Origin), Point3::Origin) << "zero stays zero, no NaN";
    EXPECT_EQ(Point3(), Point3::Origin);
}

}  // namespace
