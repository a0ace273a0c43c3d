// The instances as particles: answers for good and bad indices, per-thread scratch values, and the born-index
// operations forwarding through the interface's own table.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <thread>

#include "store_fixture.h"

namespace verdigo::test {

namespace {

// Pi over two in single precision, used as the Z turn in AddTurned and as the orientation angle
// the tests expect back.
const float kQuarterTurn = 1.5707963f;

// Fixture that reaches the object's particle interface and adds single instances scaled and turned
// by a known amount.
class ParticleTest : public StoreTest {
protected:
    // Goes through GetInterface on each call; the first test shows the answer is the object
    // itself, so the reference lives as long as the fixture's object.
    IParticleObjectExt& Particles()
    {
        return *static_cast<IParticleObjectExt*>(object->GetInterface(PARTICLEOBJECTEXT_INTERFACE));
    }
    void AddTurned(const Point3& at)
    {
        InstanceRecord record = InstanceAt(at);
        // Scale, then turn, then move: each of the first three rows has length 1.2 and is turned a
        // quarter about Z, while the translation stays exactly at, as ScaledQuarterTurnInstance
        // reads back.
        record.tm = ScaleMatrix(Point3(1.2f, 1.2f, 1.2f)) * RotateZMatrix(kQuarterTurn) * TransMatrix(at);
        object->AddInstance(record);
    }
};

TEST_F(ParticleTest, InterfaceIsTheObjectWithTheNullDescriptor)
{
    EXPECT_EQ(&Particles(), static_cast<IParticleObjectExt*>(object));
    // Both descriptor lookups give the shared null descriptor, whatever ID is asked for.
    EXPECT_EQ(Particles().GetDesc(), &FPInterface::nullInterface);
    EXPECT_EQ(Particles().GetDescByID(Interface_ID(1, 2)), &FPInterface::nullInterface);
}

TEST_F(ParticleTest, BadIndicesNeverFail)
{
    AddSource(L"Rock");
    object->AddInstance(InstanceAt(Point3(1, 2, 3)));
    object->AddInstance(InstanceAt(Point3(4, 5, 6)));
    IParticleObjectExt& p = Particles();
    // Minus one, one past the last of two instances, and the smallest int, written as -2147483647
    // - 1 because 2147483648 does not fit an int.
    for (const int bad : {-1, 2, -2147483647 - 1}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(p.GetParticlePositionByIndex(bad), nullptr);
        EXPECT_EQ(p.GetParticleSpeedByIndex(bad), nullptr);
        EXPECT_EQ(p.GetParticleOrientationByIndex(bad), nullptr);
        EXPECT_EQ(p.GetParticleScaleXYZByIndex(bad), nullptr);
        EXPECT_EQ(p.GetParticleTMByIndex(bad), nullptr);
        // A bad index gives neutral answers instead of null: scale 1, born index and index 0, not
        // selected.
        EXPECT_EQ(p.GetParticleScaleByIndex(bad), 1.0f);
        EXPECT_EQ(p.GetParticleBornIndex(bad), 0);
        EXPECT_EQ(p.GetParticleIndex(bad), 0);
        EXPECT_FALSE(p.GetParticleSelectedByIndex(bad));
        EXPECT_EQ(p.GetParticleGroup(bad), nullptr);
        // The out-parameter is preset to 77 so a failed lookup can be seen to leave it unwritten.
        int untouched = 77;
        EXPECT_FALSE(p.HasParticleBornIndex(bad, untouched));
        EXPECT_EQ(untouched, 77);
    }
    // Index 1 is the last good one; its speed is zero and its born index equals its index.
    const int last = 1;
    EXPECT_EQ(*p.GetParticlePositionByIndex(last), Point3(4, 5, 6));
    EXPECT_EQ(*p.GetParticleSpeedByIndex(last), Point3(0, 0, 0));
    EXPECT_EQ(p.GetParticleBornIndex(last), last);
    EXPECT_EQ(p.GetParticleIndex(last), last);
    EXPECT_TRUE(p.GetParticleSelectedByIndex(last));
    // Preset to -5 so a successful lookup can be seen to overwrite it.
    int index = -5;
    EXPECT_TRUE(p.HasParticleBornIndex(last, index));
    EXPECT_EQ(index, last);
}

TEST_F(ParticleTest, NoInstancesNoParticles)
{
    // With no instances, index 0 is already out of range and gets the same fallbacks as any bad
    // index.
    EXPECT_EQ(Particles().NumParticles(), 0);
    EXPECT_EQ(Particles().NumParticlesGenerated(), 0);
    EXPECT_EQ(Particles().GetParticleScaleByIndex(0), 1.0f);
    EXPECT_EQ(Particles().GetParticlePositionByIndex(0), nullptr);
}

TEST_F(ParticleTest, ScaledQuarterTurnInstance)
{
    AddTurned(Point3(10, 20, 30));
    IParticleObjectExt& p = Particles();
    EXPECT_NEAR(p.GetParticleScaleByIndex(0), 1.2f, 1e-6);
    const Point3 xyz = *p.GetParticleScaleXYZByIndex(0);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(xyz[axis], 1.2f, 1e-6);
    // Orientation is a rotation vector, axis times angle, so a quarter turn about Z reads (0, 0,
    // 1.5707963).
    const Point3 orientation = *p.GetParticleOrientationByIndex(0);
    EXPECT_NEAR(orientation.x, 0.0f, 1e-5);
    EXPECT_NEAR(orientation.y, 0.0f, 1e-5);
    EXPECT_NEAR(orientation.z, kQuarterTurn, 1e-4);
    EXPECT_EQ(*p.GetParticlePositionByIndex(0), Point3(10, 20, 30));
    EXPECT_EQ(*p.GetParticleTMByIndex(0), object->instances[0].tm);
    // The form taking a node and a time gives 1 here even though this instance is scaled 1.2,
    // unlike the ByIndex form.
    EXPECT_EQ(p.GetParticleScale(nullptr, 0), 1.0f);
}

// Axes whose squares overflow a float still give their lengths and directions; a length past the float range is
// infinite, and the orientation stays right.
TEST_F(ParticleTest, AxesBeyondWhatTheirSquaresHoldKeepScaleAndOrientation)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float big = 3e38f;
    // Each case gives three rows, the mean scale, the per-row lengths and the turn about Z. For
    // 3.4e38 the float square is near 1.2e77, far past the float range, yet the length must still
    // come out as 3.4e38. For rows (3e38, 3e38, 0) the length is about 4.24e38, which is infinite
    // in a float, so the mean is infinite too, while atan2 of equal parts still gives an eighth
    // turn.
    const struct {
        const char* name;
        Point3 rows[3];
        float scale;
        Point3 xyz;
        float turnAboutZ;
    } cases[] = {
        {"3.4e38 unrotated", {{3.4e38f, 0, 0}, {0, 3.4e38f, 0}, {0, 0, 3.4e38f}}, 3.4e38f, {3.4e38f, 3.4e38f, 3.4e38f},
         0},
        {"the largest float", {{FLT_MAX, 0, 0}, {0, FLT_MAX, 0}, {0, 0, FLT_MAX}}, FLT_MAX, {FLT_MAX, FLT_MAX, FLT_MAX},
         0},
        {"3e38 turned a quarter", {{0, big, 0}, {-big, 0, 0}, {0, 0, big}}, big, {big, big, big}, kQuarterTurn},
        // Two lengths just past the largest float: each is infinite, their mean with the third is not.
        {"lengths just past the largest float", {{FLT_MAX, 1e37f, 0}, {-1e37f, FLT_MAX, 0}, {0, 0, 1}},
         static_cast<float>((2 * std::hypot(double{FLT_MAX}, 1e37) + 1) / 3), {inf, inf, 1},
         static_cast<float>(std::atan2(1e37, double{FLT_MAX}))},
        // A few double steps past it, where a plain cast still rounds down to the largest float.
        {"lengths a few double steps past the largest float", {{FLT_MAX, 1e31f, 0}, {-1e31f, FLT_MAX, 0}, {0, 0, 1}},
         static_cast<float>((2 * std::hypot(double{FLT_MAX}, 1e31) + 1) / 3), {inf, inf, 1},
         static_cast<float>(std::atan2(1e31, double{FLT_MAX}))},
        {"lengths past the float range turned an eighth", {{big, big, 0}, {-big, big, 0}, {0, 0, big}}, inf,
         {inf, inf, big}, kQuarterTurn / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first makes each case's instance index 0.
        object->instances.clear();
        InstanceRecord record = InstanceAt(Point3(1, 2, 3));
        // Only rows 0 to 2 are replaced, so the translation from InstanceAt stays (1, 2, 3).
        for (int row = 0; row < 3; ++row) record.tm.SetRow(row, c.rows[row]);
        object->AddInstance(record);
        IParticleObjectExt& p = Particles();
        // Within four ulps, and infinite exactly where expected: the largest float is one ulp from infinity.
        const auto expectLength = [](float got, float wanted, const char* what) {
            // EXPECT_FLOAT_EQ allows four ulps, which would let FLT_MAX pass for infinity; the
            // isinf check below rules that out.
            EXPECT_FLOAT_EQ(got, wanted) << what;
            EXPECT_EQ(std::isinf(got), std::isinf(wanted)) << what << ": " << got;
        };
        expectLength(p.GetParticleScaleByIndex(0), c.scale, "scale");
        const Point3 xyz = *p.GetParticleScaleXYZByIndex(0);
        for (int axis = 0; axis < 3; ++axis) expectLength(xyz[axis], c.xyz[axis], "scale per axis");
        const Point3 orientation = *p.GetParticleOrientationByIndex(0);
        EXPECT_NEAR(orientation.x, 0.0f, 1e-5);
        EXPECT_NEAR(orientation.y, 0.0f, 1e-5);
        EXPECT_NEAR(orientation.z, c.turnAboutZ, 1e-4);
    }
}

// The host's answers for a transform, from its own single-precision measure of each row: the mean of the lengths,
// and the rotation left once each row longer than 1e-6 is multiplied by the reciprocal of its length.
struct HostAnswers {
    // Length of each row, in row order.
    float lengths[3];
    // Mean of the three lengths, summed in float and then divided by 3.
    float scale;
    // Rotation vector: axis multiplied by angle.
    Point3 orientation;
};

// The matrix is taken by value, so normalising the rows changes only the copy. The caller supplies
// the lengths, which lets a test pass a row's true length where a float square would overflow. For
// example, a row of length 1.2 is multiplied by 1/1.2, about 0.8333, and becomes a unit row. A row
// of length 1e-6 or less, such as a zero row, is left as it is.
HostAnswers AnswersFor(Matrix3 tm, const float lengths[3])
{
    HostAnswers answers{{lengths[0], lengths[1], lengths[2]}, (lengths[0] + lengths[1] + lengths[2]) / 3.0f, {}};
    for (int row = 0; row < 3; ++row) {
        if (lengths[row] > 1e-6f) tm.SetRow(row, tm.GetRow(row) * (1.0f / lengths[row]));
    }
    // The quaternion is built from the normalised matrix, so scale does not reach the angle.
    const AngAxis rotation{Quat(tm)};
    answers.orientation = rotation.axis * rotation.angle;
    return answers;
}

// Bit for bit, except that any NaN matches any other: the payload is no part of the answer.
::testing::AssertionResult SameFloat(float got, float wanted)
{
    // Comparing bytes also tells 0 from -0, which == would count as equal.
    if (std::isnan(wanted) ? std::isnan(got) : std::memcmp(&got, &wanted, sizeof got) == 0) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream text;
    // Hexfloat prints the exact bits of both values in readable form.
    text << std::hexfloat << got << " where the host has " << wanted;
    return ::testing::AssertionFailure() << text.str();
}

class SinglePrecisionTest : public ParticleTest {
protected:
    // Replaces every instance with one at the origin carrying tm, then compares scale, per-axis
    // lengths and orientation bit for bit with the host's answers.
    void ExpectHostAnswers(const Matrix3& tm, const HostAnswers& wanted)
    {
        object->instances.clear();
        InstanceRecord record = InstanceAt(Point3(0, 0, 0));
        record.tm = tm;
        object->AddInstance(record);
        IParticleObjectExt& p = Particles();
        EXPECT_TRUE(SameFloat(p.GetParticleScaleByIndex(0), wanted.scale)) << "scale";
        const Point3 xyz = *p.GetParticleScaleXYZByIndex(0);
        const Point3 orientation = *p.GetParticleOrientationByIndex(0);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_TRUE(SameFloat(xyz[axis], wanted.lengths[axis])) << "scale of axis " << axis;
            EXPECT_TRUE(SameFloat(orientation[axis], wanted.orientation[axis])) << "orientation " << axis;
        }
    }
};

// Scaled and turned every way, as painting leaves instances: each row's length is the host's Length.
TEST_F(SinglePrecisionTest, ScaleAndOrientationAreTheHostsSinglePrecisionAnswers)
{
    // A fixed seed makes the 2000 transforms the same on every run, so a failure can be
    // reproduced.
    std::mt19937 random(20211);
    std::uniform_real_distribution<float> scale(0.8f, 1.2f);
    std::uniform_real_distribution<float> angle(-3.1415926f, 3.1415926f);
    for (int i = 0; i < 2000; ++i) {
        const Point3 s(scale(random), scale(random), scale(random));
        const Point3 turn(angle(random), angle(random), angle(random));
        // Inputs are printed in hexfloat so a failing transform can be rebuilt exactly.
        SCOPED_TRACE(testing::Message() << std::hexfloat << "scale " << s.x << " " << s.y << " " << s.z << ", turns "
                                        << turn.x << " " << turn.y << " " << turn.z);
        const Matrix3 tm = ScaleMatrix(s) * RotateXMatrix(turn.x) * RotateYMatrix(turn.y) * RotateZMatrix(turn.z);
        // Here each length is the host's own Length of the row, so no row is near overflow.
        const float lengths[3] = {Length(tm.GetRow(0)), Length(tm.GetRow(1)), Length(tm.GetRow(2))};
        ExpectHostAnswers(tm, AnswersFor(tm, lengths));
        // Stops at the first failing transform so one fault does not repeat up to 2000 times.
        if (HasFailure()) return;
    }
}

// One row at an edge, the others a quarter turn about Z. Where the host's float square of a row overflows, the
// row's length is its true length, as near as a float holds it.
TEST_F(SinglePrecisionTest, RowsAtTheEdgesOfTheFloatSquare)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 2^64 minus one float step: its square is 2^128 - 2^105 + 2^80, still below FLT_MAX (2^128 -
    // 2^104), while 2^64 squared rounds to infinity. Two such components each fit, but their sum
    // near 2^129 does not.
    const float largestWithSquare = std::nextafter(0x1p64f, 0.0f);
    // A row exactly this long is not normalised, because AnswersFor normalises only rows longer
    // than 1e-6.
    const float shortest = 1e-6f;
    const struct {
        const char* name;
        Point3 row;
        float length;
    } cases[] = {
        {"the largest axis whose square a float holds", {0, largestWithSquare, 0}, largestWithSquare},
        {"the next one up", {0, 0x1p64f, 0}, 0x1p64f},
        {"two components whose squares each fit and whose sum does not", {0, largestWithSquare, largestWithSquare},
         static_cast<float>(std::sqrt(2.0) * largestWithSquare)},
        {"NaN", {0, nan, 0}, nan},
        {"NaN beside finite components", {1, nan, 1}, nan},
        {"infinity", {0, inf, 0}, inf},
        {"negative infinity", {0, -inf, 0}, inf},
        {"zero", {0, 0, 0}, 0},
        {"exactly the shortest row that keeps its length", {0, shortest, 0}, shortest},
        {"the next one up, which is normalised", {0, std::nextafter(shortest, 1.0f), 0},
         std::nextafter(shortest, 1.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows 1 and 2 keep the quarter turn's unit rows; only row 0 takes the case's row.
        Matrix3 tm = RotateZMatrix(kQuarterTurn);
        tm.SetRow(0, c.row);
        // Row 0's length comes from the case rather than from Length, whose float square overflows
        // for the largest rows here.
        const float lengths[3] = {c.length, Length(tm.GetRow(1)), Length(tm.GetRow(2))};
        ExpectHostAnswers(tm, AnswersFor(tm, lengths));
    }
}

// A ByIndex getter hands back the same per-thread storage on every call, so the second call
// overwrites what the first pointer shows.
TEST_F(ParticleTest, GettersShareOneValuePerThread)
{
    object->AddInstance(InstanceAt(Point3(1, 0, 0)));
    object->AddInstance(InstanceAt(Point3(2, 0, 0)));
    Point3* first = Particles().GetParticlePositionByIndex(0);
    Point3* second = Particles().GetParticlePositionByIndex(1);
    EXPECT_EQ(first, second);
    // The first pointer now reads instance 1's position, (2, 0, 0).
    EXPECT_EQ(*first, Point3(2, 0, 0));
    EXPECT_NE(static_cast<void*>(Particles().GetParticleScaleXYZByIndex(0)), static_cast<void*>(first))
        << "each getter has its own value";
}

// Four threads each read their own index 2000 times; if storage were shared between threads, a
// position or translation from another index would show up as a wrong x.
TEST_F(ParticleTest, EachThreadGetsItsOwnValues)
{
    const int kThreads = 4;
    const int kRounds = 2000;
    for (int i = 0; i < kThreads; ++i) object->AddInstance(InstanceAt(Point3(static_cast<float>(i), 0, 0)));
    IParticleObjectExt& p = Particles();
    std::vector<const void*> addresses(kThreads);
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // Each thread writes only its own slot of wrong and addresses, so the vectors need no
        // lock.
        threads.emplace_back([&, i] {
            for (int round = 0; round < kRounds; ++round) {
                Point3* position = p.GetParticlePositionByIndex(i);
                Matrix3* tm = p.GetParticleTMByIndex(i);
                if (position->x != static_cast<float>(i) || tm->GetTrans().x != static_cast<float>(i)) ++wrong[i];
                addresses[static_cast<size_t>(i)] = position;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(wrong[static_cast<size_t>(i)], 0) << "thread " << i;
        // Each pair of threads must have been given different storage.
        for (int j = 0; j < i; ++j) EXPECT_NE(addresses[static_cast<size_t>(i)], addresses[static_cast<size_t>(j)]);
    }
}

// An object whose ByIndex answers differ from the scatter object's.
class ShiftedParticles : public VerdigoToolObject {
public:
    ShiftedParticles() : VerdigoToolObject(true) {}
    // Answers x = index and y = 100, kept in a member so the returned pointer stays valid after
    // the call.
    Point3* GetParticlePositionByIndex(int i) override
    {
        shifted = Point3(static_cast<float>(i), 100.0f, 0.0f);
        return &shifted;
    }
    // Scale is the index plus one half, so index 3 gives 3.5.
    float GetParticleScaleByIndex(int i) override { return static_cast<float>(i) + 0.5f; }
    // Only index 42 counts as selected.
    bool GetParticleSelectedByIndex(int i) override { return i == 42; }
    Point3 shifted;
};

// The born-index calls on the interface reach the overridden ByIndex methods: born index 7 gives
// (7, 100, 0), born index 3 gives scale 3.5, and born index 42 is selected.
TEST_F(ParticleTest, BornIndexOperationsForwardThroughTheInterfaceTable)
{
    auto* shifted = new ShiftedParticles();
    AddNode(L"Shifted", shifted);
    IParticleObjectExt& p = *static_cast<IParticleObjectExt*>(shifted->GetInterface(PARTICLEOBJECTEXT_INTERFACE));
    EXPECT_EQ(*p.GetParticlePositionByBornIndex(7), Point3(7, 100, 0));
    EXPECT_EQ(p.GetParticleScaleByBornIndex(3), 3.5f);
    EXPECT_TRUE(p.GetParticleSelectedByBornIndex(42));

    AddTurned(Point3(1, 2, 3));
    IParticleObjectExt& own = Particles();
    // For the scatter object, each born-index getter returns the very pointer of its ByIndex
    // counterpart, which is that getter's per-thread storage.
    EXPECT_EQ(own.GetParticlePositionByBornIndex(0), own.GetParticlePositionByIndex(0));
    EXPECT_EQ(own.GetParticleOrientationByBornIndex(0), own.GetParticleOrientationByIndex(0));
    EXPECT_EQ(own.GetParticleSpeedByBornIndex(0), own.GetParticleSpeedByIndex(0));
    EXPECT_EQ(own.GetParticleScaleXYZByBornIndex(0), own.GetParticleScaleXYZByIndex(0));
    EXPECT_EQ(own.GetParticleTMByBornIndex(0), own.GetParticleTMByIndex(0));
    // Instances have age 0, an infinite life span and group time 0.
    EXPECT_EQ(own.GetParticleAgeByBornIndex(0), 0);
    EXPECT_EQ(own.GetParticleLifeSpanByBornIndex(0), TIME_PosInfinity);
    EXPECT_EQ(own.GetParticleGroupTimeByBornIndex(0), 0);
}

TEST_F(ParticleTest, GroupIsTheSourceNode)
{
    HostNode* rock = AddSource(L"Rock");
    HostNode* bush = AddSource(L"Bush");
    // A third source removed again: its handle stays in the list's spare room, where a read one past the end
    // would find a live node.
    AddSource(L"Gone");
    object->sourceHandles.pop_back();
    // The source indices are 0, 1, 0, 5, -1 and 2. Only 0 and 1 are below the two remaining
    // sources, so instances 3, 4 and 5 have no group.
    object->AddInstance(InstanceAt(Point3(0, 0, 0), 0));
    object->AddInstance(InstanceAt(Point3(0, 0, 0), 1));
    object->AddInstance(InstanceAt(Point3(0, 0, 0), 0));
    object->AddInstance(InstanceAt(Point3(0, 0, 0), 5));
    object->AddInstance(InstanceAt(Point3(0, 0, 0), -1));
    object->AddInstance(InstanceAt(Point3(0, 0, 0), 2));
    EXPECT_EQ(Particles().GetParticleGroup(0), rock);
    EXPECT_EQ(Particles().GetParticleGroup(2), rock);
    EXPECT_EQ(Particles().GetParticleGroup(3), nullptr);
    EXPECT_EQ(Particles().GetParticleGroup(4), nullptr);
    EXPECT_EQ(Particles().GetParticleGroup(5), nullptr) << "a source index equal to the number of sources";
    // The group is looked up again on each call, so once Bush's node is deleted, instance 1 has no
    // group.
    core.DeleteNode(bush);
    EXPECT_EQ(Particles().GetParticleGroup(1), nullptr);
}

TEST_F(ParticleTest, UpdateTimeIsKeptButTheIntervalIsAlwaysTheWholeTimeLine)
{
    EXPECT_EQ(Particles().GetUpdateTime(), 0);
    Particles().UpdateParticles(node, 4800);
    EXPECT_EQ(Particles().GetUpdateTime(), 4800);
    // Preset to 1 and 2 so both outputs can be seen to be overwritten.
    TimeValue start = 1, end = 2;
    Particles().GetUpdateInterval(start, end);
    EXPECT_EQ(start, TIME_NegInfinity);
    EXPECT_EQ(end, TIME_PosInfinity);
}

} // namespace

} // namespace verdigo::test
