// The scatter object's boxes: the icon round the node, every instance's cube in world space, the cursor while
// painting, and the local box as the world box seen from the node.
#include "display_fixture.h"

#include <limits>

namespace verdigo::test {

namespace {

void ExpectBox(const Box3& box, const Point3& lo, const Point3& hi, const std::string& what)
{
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(box.pmin[axis], lo[axis], 1e-3) << what << " axis " << axis;
        EXPECT_NEAR(box.pmax[axis], hi[axis], 1e-3) << what << " axis " << axis;
    }
}

// helperSize 20 by default: the icon cube has half-size 32.
const float kIconHalf = 32.0f;
const float kGrowth = 40.0f;

class BoundsTest : public DisplayTest {
protected:
    Box3 World(INode* n)
    {
        Box3 box;
        object->GetWorldBoundBox(0, n, nullptr, box);
        return box;
    }
    Box3 Local(INode* n)
    {
        Box3 box;
        object->GetLocalBoundBox(0, n, nullptr, box);
        return box;
    }
};

TEST_F(BoundsTest, EmptyObjectIsTheIconBoxGrownByForty)
{
    const float h = kIconHalf + kGrowth;
    ExpectBox(World(node), kNodePosition - Point3(h, h, h), kNodePosition + Point3(h, h, h), "world");
    ExpectBox(Local(node), Point3(-h, -h, -h), Point3(h, h, h), "local");
}

TEST_F(BoundsTest, WithoutNodeBothBoxesAreTheIconCubeAtTheOrigin)
{
    object->AddInstance(InstanceAt(Point3(500, 0, 0)));
    SetFloat(pb_helperSize, 1.0f);
    ExpectBox(World(nullptr), Point3(-1.6f, -1.6f, -1.6f), Point3(1.6f, 1.6f, 1.6f), "world");
    ExpectBox(Local(nullptr), Point3(-1.6f, -1.6f, -1.6f), Point3(1.6f, 1.6f, 1.6f), "local");
    EXPECT_TRUE(object->boundsDirty) << "the instance cache is rebuilt only with a node";
}

TEST_F(BoundsTest, InstancesStayWhenTheNodeMoves)
{
    object->AddInstance(InstanceAt(Point3(100, 100, 0))); // cube of 0.6 x 2 = 1.2
    const Box3 before = World(node);
    EXPECT_FALSE(object->boundsDirty);
    EXPECT_NEAR(before.pmax.x, 101.2f + kGrowth, 1e-3);
    EXPECT_NEAR(before.pmin.x, -100.0f - kIconHalf - kGrowth, 1e-3);

    node->SetNodeTM(TransMatrix(Point3(-300, 0, 0)));
    const Box3 after = World(node);
    EXPECT_NEAR(after.pmax.x, before.pmax.x, 1e-3) << "the instance part of the box stays";
    EXPECT_NEAR(after.pmin.x, -300.0f - kIconHalf - kGrowth, 1e-3) << "the icon part follows the node";
    ExpectBox(Local(node), after.pmin - Point3(-300, 0, 0), after.pmax - Point3(-300, 0, 0), "local");
}

TEST_F(BoundsTest, LocalBoxOfATurnedNodeSpansTheWorldBoxSeenFromIt)
{
    object->AddInstance(InstanceAt(Point3(100, 100, 0)));
    // The node's X axis points along world Y: world (x, y, z) is local (y + 50, -100 - x, z) from kNodePosition.
    node->SetNodeTM(Matrix3(Point3(0, 1, 0), Point3(-1, 0, 0), Point3(0, 0, 1), kNodePosition));
    const Box3 world = World(node);
    ExpectBox(Local(node), Point3(world.pmin.y + 50.0f, -100.0f - world.pmax.x, world.pmin.z),
              Point3(world.pmax.y + 50.0f, -100.0f - world.pmin.x, world.pmax.z), "local");
}

TEST_F(BoundsTest, PaintingCursorWidensTheBox)
{
    const struct {
        const char* mode;
        bool singleMode;
        float dotSize, helperSize, brushRadius;
        float margin;
    } cases[] = {
        {"single, floor of 25", true, 8.0f, 1.0f, 100.0f, 27.0f},
        {"single, by dot size", true, 20.0f, 1.0f, 100.0f, 42.0f},
        {"single, by helper size", true, 8.0f, 10.0f, 100.0f, 62.0f},
        // The cursor's dot size as it is drawn: held to 1-50 pixels, NaN as 1.
        {"single, dot size at its floor", true, 1.0f, 1.0f, 100.0f, 27.0f},
        {"single, dot size below its floor", true, 0.5f, 1.0f, 100.0f, 27.0f},
        {"single, dot size just below its ceiling", true, 49.5f, 1.0f, 100.0f, 101.0f},
        {"single, dot size at its ceiling", true, 50.0f, 1.0f, 100.0f, 102.0f},
        {"single, dot size past its ceiling", true, 50.5f, 1.0f, 100.0f, 102.0f},
        {"single, huge dot size", true, 2147483520.0f, 1.0f, 100.0f, 102.0f},
        {"single, infinite dot size", true, std::numeric_limits<float>::infinity(), 1.0f, 100.0f, 102.0f},
        {"single, dot size -inf", true, -std::numeric_limits<float>::infinity(), 1.0f, 100.0f, 27.0f},
        {"single, dot size NaN", true, std::numeric_limits<float>::quiet_NaN(), 1.0f, 100.0f, 27.0f},
        {"brush, by radius", false, 8.0f, 1.0f, 100.0f, 102.0f},
        {"brush, by helper size", false, 8.0f, 80.0f, 100.0f, 162.0f},
        // A radius that is no finite number in the block reaches as far as the brush paints.
        {"brush, infinite radius", false, 8.0f, 1.0f, std::numeric_limits<float>::infinity(), 100002.0f},
    };
    object->painting = true;
    object->brushVisible = true;
    object->brushPos = Point3(1000, 0, 0);
    for (const auto& c : cases) {
        object->singleMode = c.singleMode;
        SetFloat(pb_dotSize, c.dotSize);
        SetFloat(pb_helperSize, c.helperSize);
        SetFloat(pb_brushRadius, c.brushRadius);
        EXPECT_NEAR(World(node).pmax.x, 1000.0f + c.margin + kGrowth, 1e-3) << c.mode;
    }
    object->brushVisible = false;
    EXPECT_LT(World(node).pmax.x, 1000.0f) << "an invisible brush adds nothing";
}

} // namespace

} // namespace verdigo::test
