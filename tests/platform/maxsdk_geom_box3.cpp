/*
 * Checks Box3, an axis-aligned box kept as pmin and pmax. It starts empty, grows by points and by
 * other boxes, and treats its faces as inside. Its corners are numbered by bits, it scales and
 * enlarges about its middle, and once put through a matrix it is the box around all eight of its
 * moved corners. Rotated results are compared with the tolerance checks from maxsdk_geom_expect.h.
 */
#include <gtest/gtest.h>

#include "box3.h"
#include "matrix3.h"
#include "maxsdk_geom_expect.h"

namespace {

TEST(MaxsdkGeomBox3, StartsEmptyAndGrows) {
    Box3 b;
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(b.Contains(Point3::Origin));
    b += Point3(1, 2, 3);
    EXPECT_FALSE(b.IsEmpty());
    EXPECT_EQ(b.pmin, Point3(1, 2, 3));
    EXPECT_EQ(b.pmax, Point3(1, 2, 3));
    // Each axis widens on its own: x gets a new minimum -1, y a new maximum 5, z a new minimum 0;
    // Center is their midpoint (0, 3.5, 1.5) and Width is pmax − pmin.
    b += Point3(-1, 5, 0);
    EXPECT_EQ(b.pmin, Point3(-1, 2, 0));
    EXPECT_EQ(b.pmax, Point3(1, 5, 3));
    EXPECT_EQ(b.Center(), Point3(0, 3.5f, 1.5f));
    EXPECT_EQ(b.Width(), Point3(2, 3, 3));
    b.Init();
    EXPECT_TRUE(b.IsEmpty());
}

// An empty box adds nothing to a full one, and an empty box that takes in a full one becomes that
// box.
TEST(MaxsdkGeomBox3, UnionIgnoresEmptyBoxes) {
    Box3 b(Point3(0, 0, 0), Point3(1, 1, 1));
    b += Box3();
    EXPECT_EQ(b.pmin, Point3(0, 0, 0));
    EXPECT_EQ(b.pmax, Point3(1, 1, 1));
    Box3 e;
    e += Box3(Point3(-2, 0, 0), Point3(0, 3, 1));
    e += b;
    EXPECT_EQ(e.pmin, Point3(-2, 0, 0));
    EXPECT_EQ(e.pmax, Point3(1, 3, 1));
}

TEST(MaxsdkGeomBox3, ContainsIncludesTheFaces) {
    const Box3 b(Point3(0, 0, 0), Point3(1, 2, 3));
    const struct {
        Point3 p;
        bool inside;
    } cases[] = {
        {{0.5f, 1, 1}, true}, {{0, 0, 0}, true}, {{1, 2, 3}, true}, {{1.01f, 1, 1}, false}, {{0.5f, -0.01f, 1}, false},
        {{0.5f, 1, 3.01f}, false},
    };
    // Every point on a face counts as inside; 0.01 past any face is outside.
    for (const auto& c : cases) EXPECT_EQ(b.Contains(c.p), c.inside) << ::testing::PrintToString(c.p);
}

// Corner i takes x from pmax when bit 0 is set, y when bit 1 is set, z when bit 2 is set.
TEST(MaxsdkGeomBox3, CornerNumbering) {
    const Box3 b(Point3(0, 10, 20), Point3(1, 11, 21));
    const Point3 expected[8] = {{0, 10, 20}, {1, 10, 20}, {0, 11, 20}, {1, 11, 20},
                                {0, 10, 21}, {1, 10, 21}, {0, 11, 21}, {1, 11, 21}};
    // For example corner 5 has bits 0 and 2 set, so it is (1, 10, 21).
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b[i], expected[i]) << "corner " << i;
}

TEST(MaxsdkGeomBox3, ScaleAndEnlarge) {
    Box3 b(Point3(-1, 0, 2), Point3(1, 4, 4));
    // Scaling is about the center (0, 2, 3): half-widths (1, 2, 1) double to (2, 4, 2), giving
    // (-2, -2, 1) to (2, 6, 5); EnlargeBy then moves every face out by 40.
    b.Scale(2.0f);
    EXPECT_EQ(b.pmin, Point3(-2, -2, 1));
    EXPECT_EQ(b.pmax, Point3(2, 6, 5));
    b.EnlargeBy(40.0f);
    EXPECT_EQ(b.pmin, Point3(-42, -42, -39));
    EXPECT_EQ(b.pmax, Point3(42, 46, 45));

    Box3 empty;
    empty.EnlargeBy(40.0f);
    empty.Scale(2.0f);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(MaxsdkGeomBox3, TransformByMatrixBoundsTheEightCorners) {
    const Box3 b(Point3(0, 0, 0), Point3(2, 1, 1));
    // A quarter turn about z takes (x, y) to (-y, x), so x 0..2 and y 0..1 become x -1..0 and y
    // 0..2; adding 10 to x gives 9..10. The check uses a tolerance because the cosine of kPi / 2
    // in float is not exactly 0.
    Matrix3 tm = RotateZMatrix(kPi / 2);
    tm.SetTrans(Point3(10, 0, 0));
    const Box3 t = b * tm;
    EXPECT_POINT_NEAR(t.pmin, Point3(9, 0, 0), kGeomTolerance);
    EXPECT_POINT_NEAR(t.pmax, Point3(10, 2, 1), kGeomTolerance);
    EXPECT_TRUE((Box3() * tm).IsEmpty());
}

// Every axis of the matrix feeds every coordinate, so each bound comes from one corner alone: in the first row the
// corners 0 and 7, in the second each of the corners 1 to 6.
TEST(MaxsdkGeomBox3, TransformByAGeneralMatrixTakesEveryCorner) {
    const struct {
        Box3 box;
        Point3 rows[4];
        Point3 pmin, pmax;
    } cases[] = {
        {Box3(Point3(0, 0, 0), Point3(1, 2, 3)), {{1, 2, 3}, {2, 1, 1}, {3, 1, 2}, {10, 0, 0}}, {10, 0, 0}, {24, 7, 11}},
        {Box3(Point3(-1, 0, 1), Point3(1, 2, 4)), {{1, -2, 3}, {2, 1, -1}, {-3, 1, 2}, {0, 5, -5}}, {-13, 4, -8},
         {2, 13, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.pmin));
        // The rows are the three axes and then the translation, and a corner p goes to p.x·row0 +
        // p.y·row1 + p.z·row2 + row3. For corner 7 in the first case, (1, 2, 3) gives (1,2,3) +
        // (4,2,2) + (9,3,6) + (10,0,0) = (24, 7, 11). Whole numbers allow exact equality.
        const Box3 t = c.box * Matrix3(c.rows[0], c.rows[1], c.rows[2], c.rows[3]);
        EXPECT_EQ(t.pmin, c.pmin);
        EXPECT_EQ(t.pmax, c.pmax);
    }
}

}  // namespace
