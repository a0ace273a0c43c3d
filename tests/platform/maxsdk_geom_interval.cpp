/*
 * Checks the time constants and the Interval type: membership, setting, intersection and the empty
 * and infinite intervals. Also checks that Class_ID and Interface_ID compare by both of their
 * words.
 */
#include <gtest/gtest.h>

#include "interval.h"
#include "maxtypes.h"

namespace {

TEST(MaxsdkGeomInterval, TimeConstants) {
    EXPECT_EQ(static_cast<uint32_t>(TIME_NegInfinity), 0x80000000u);
    EXPECT_EQ(TIME_PosInfinity, 0x7FFFFFFF);
    EXPECT_EQ(TicksPerFrame, 160);
    EXPECT_EQ(FOREVER.Start(), TIME_NegInfinity);
    EXPECT_EQ(FOREVER.End(), TIME_PosInfinity);
    EXPECT_EQ(NEVER.Start(), TIME_NegInfinity);
    // NEVER runs from negative infinity to negative infinity and counts as empty; a default
    // Interval equals it.
    EXPECT_EQ(NEVER.End(), TIME_NegInfinity);
    EXPECT_TRUE(NEVER.Empty());
    EXPECT_EQ(Interval(), NEVER);
}

TEST(MaxsdkGeomInterval, Membership) {
    const struct {
        Interval interval;
        TimeValue t;
        bool inside;
    } cases[] = {
        {Interval(0, 100), 0, true},       {Interval(0, 100), 100, true},   {Interval(0, 100), 101, false},
        {Interval(0, 100), -1, false},     {FOREVER, TIME_NegInfinity, true}, {FOREVER, TIME_PosInfinity, true},
        {NEVER, TIME_NegInfinity, false},  {NEVER, 0, false},
    };
    // Both ends belong to the interval, and FOREVER holds both infinities, yet NEVER does not hold
    // even the time it starts and ends at.
    for (const auto& c : cases)
        EXPECT_EQ(c.interval.InInterval(c.t) != 0, c.inside) << c.interval.Start() << ".." << c.interval.End() << " t=" << c.t;
}

TEST(MaxsdkGeomInterval, SettersAndIntersection) {
    Interval i(5, 10);
    i.SetInfinite();
    EXPECT_EQ(i, FOREVER);
    i.SetEmpty();
    EXPECT_EQ(i, NEVER);
    i.Set(0, 100);
    // Overlapping intervals keep only their overlap, 50..100; intersecting with the disjoint
    // 300..400 leaves an empty interval.
    i &= Interval(50, 200);
    EXPECT_EQ(i, Interval(50, 100));
    i &= Interval(300, 400);
    EXPECT_TRUE(i.Empty());
    i.SetInstant(7);
    EXPECT_EQ(i, Interval(7, 7));
}

TEST(MaxsdkGeomInterval, ClassIdsCompareByBothWords) {
    const Class_ID id(0x46A11A7E, 0x20260505);
    EXPECT_EQ(id.PartA(), 0x46A11A7Eu);
    EXPECT_EQ(id.PartB(), 0x20260505u);
    EXPECT_EQ(id, Class_ID(0x46A11A7E, 0x20260505));
    EXPECT_NE(id, Class_ID(0x46A11A7E, 0));
    // Ordering looks at PartA first, so (1, 9) comes before (2, 0) although 9 > 0; PartB decides
    // only when PartA is equal.
    EXPECT_TRUE(Class_ID(1, 9) < Class_ID(2, 0));
    EXPECT_TRUE(Class_ID(1, 1) < Class_ID(1, 2));
    EXPECT_EQ(Interface_ID(1, 2), Interface_ID(1, 2));
}

}  // namespace
