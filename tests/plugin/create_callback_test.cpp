/*
 * Exercises the creation mouse callback that every tool object shares. The fixture sends mouse
 * messages through a viewport whose snap maps window (x, y) to world (x, y, 0) and records the
 * snap flags it was given. After each message it reads back the returned creation code, the matrix
 * the callback rewrote, and the helper size stored in the object's parameter block. A first
 * MOUSE_POINT places the helper, moves at point 1 size it by their distance from the press, and a
 * MOUSE_POINT at point 1 ends creation.
 */
#include <cstdio>
#include <viewexp.h>

#include "object/create_callback.h"
#include "plugin/param_block.h"
#include "store_fixture.h"

namespace verdigo::test {
namespace {

// A viewport whose construction plane maps window point (x, y) to world (x, y, 0).
class PlaneViewport : public ViewExp {
public:
    // Tests clear alive to make the callback meet a viewport that reports itself dead.
    bool IsAlive() const override { return alive; }
    GraphicsWindow* getGW() override { return nullptr; }
    Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3*, DWORD flags) override
    {
        // Kept so each step can check that the callback asked for snapping in the construction
        // plane.
        lastSnapFlags = flags;
        out = in;
        return Point3(static_cast<float>(in.x), static_cast<float>(in.y), 0.0f);
    }
    void MapScreenToWorldRay(float, float, Ray&) override {}
    INode* GetClosestHit() override { return nullptr; }

    bool alive = true;
    DWORD lastSnapFlags = 0;
};

class Creation : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The callback is fetched after the base fixture has built and bound the object, so it is
        // bound to that object.
        callback = object->GetCreateMouseCallBack();
    }

    // The message is sent with flags 0 and the fixture's own matrix, so a test can inspect the
    // matrix afterwards.
    int Send(int msg, int point, int x, int y) { return callback->proc(&viewport, msg, point, 0, IPoint2(x, y), mat); }

    float HelperSize()
    {
        float size = 0.0f;
        Interval valid = FOREVER;
        // GetValue may narrow the interval it is given, so FOREVER is passed in; the narrowed
        // interval is not used.
        object->pblock->GetValue(pb_helperSize, 0, size, valid);
        return size;
    }

    CreateMouseCallBack* callback = nullptr;
    PlaneViewport viewport;
    Matrix3 mat = Matrix3(1);
};

TEST_F(Creation, BindingLogsAndHandsOutTheSharedCallback)
{
    const long mark = LogSize();
    VerdigoToolObject* other = CreateObject();
    AddNode(L"Other", other);
    // Binding a second object hands out the same callback, and repoints createCallback.ob to the
    // newest object.
    EXPECT_EQ(other->GetCreateMouseCallBack(), callback);
    EXPECT_EQ(createCallback.ob, other);
    char line[64];
    // The expected log line embeds the object pointer in %p form, exactly as the binding writes
    // it.
    std::snprintf(line, sizeof line, "  GetCreateMouseCallBack() this=%p", static_cast<void*>(other));
    EXPECT_EQ(LogLinesSince(mark).back(), line);
}

TEST_F(Creation, FirstClickPlacesDragSizesSecondClickEnds)
{
    struct Step {
        int msg, point, x, y, result;
        Point3 trans;
        float helperSize;  // negative: not checked
    };
    // Trace: a free move before any press puts the helper at (3,4,0); the press at (10,0) fixes it
    // there; dragging to (45,0) sizes it 35; dragging back to (10,0) gives 1, not 0; the click at
    // (10,12) gives 12 and CREATE_STOP.
    const Step steps[] = {
        {MOUSE_FREEMOVE, 0, 3, 4, CREATE_CONTINUE, {3, 4, 0}, -1},
        {MOUSE_POINT, 0, 10, 0, CREATE_CONTINUE, {10, 0, 0}, -1},
        {MOUSE_MOVE, 1, 45, 0, CREATE_CONTINUE, {10, 0, 0}, 35.0f},
        {MOUSE_MOVE, 1, 10, 0, CREATE_CONTINUE, {10, 0, 0}, 1.0f},
        {MOUSE_POINT, 1, 10, 12, CREATE_STOP, {10, 0, 0}, 12.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "msg " << step.msg << " point " << step.point);
        // The matrix is reset each step to a scaled, offset one, so the checks prove the callback
        // writes a unit first row and its own translation.
        mat = Matrix3(Point3(2, 0, 0), Point3(0, 2, 0), Point3(0, 0, 2), Point3(9, 9, 9));
        EXPECT_EQ(Send(step.msg, step.point, step.x, step.y), step.result);
        EXPECT_EQ(mat.GetRow(0), Point3(1, 0, 0));
        EXPECT_EQ(mat.GetTrans(), step.trans);
        // The translation must not be flagged as identity, or a helper placed at the origin would
        // not read as moved.
        EXPECT_EQ(mat.GetIdentFlags() & POS_IDENT, 0u);
        EXPECT_EQ(viewport.lastSnapFlags, static_cast<DWORD>(SNAP_IN_PLANE));
        if (step.helperSize >= 0) {
            EXPECT_FLOAT_EQ(HelperSize(), step.helperSize);
        }
    }
}

TEST_F(Creation, SecondClickOnTheFirstSpotGivesSizeOne)
{
    Send(MOUSE_POINT, 0, 5, 5);
    // A second click on the press point has zero distance, which is raised to the minimum size of
    // 1.
    EXPECT_EQ(Send(MOUSE_POINT, 1, 5, 5), CREATE_STOP);
    EXPECT_FLOAT_EQ(HelperSize(), 1.0f);
}

TEST_F(Creation, MovingBeforeTheFirstClickKeepsThePressPoint)
{
    Send(MOUSE_POINT, 0, 10, 0);
    // A free move after the press moves the matrix to the hover point, but the following drag
    // still measures from the press: (10,5) is 5 from (10,0), and the translation returns there.
    Send(MOUSE_FREEMOVE, 0, 50, 50);
    EXPECT_EQ(mat.GetTrans(), Point3(50, 50, 0));
    Send(MOUSE_MOVE, 1, 10, 5);
    EXPECT_FLOAT_EQ(HelperSize(), 5.0f);
    EXPECT_EQ(mat.GetTrans(), Point3(10, 0, 0));
}

TEST_F(Creation, AbortWritesTwoLines)
{
    const long mark = LogSize();
    EXPECT_EQ(Send(MOUSE_ABORT, 1, 0, 0), CREATE_ABORT);
    const std::vector<std::string> lines = LogLinesSince(mark);
    ASSERT_EQ(lines.size(), 2u);
    // rfind at position 0 tests for a prefix, because the viewport pointer printed at the end
    // differs from run to run.
    EXPECT_EQ(lines[0].rfind("  CreateCB::proc msg=0 point=1 vpt=", 0), 0u);
    EXPECT_EQ(lines[1], "    MOUSE_ABORT -> CREATE_ABORT");
}

TEST_F(Creation, NoViewportDeadViewportOrNoObjectAborts)
{
    struct Case {
        const char* name;
        bool withViewport, alive, bound;
    };
    const Case cases[] = {{"no viewport", false, true, true}, {"dead viewport", true, false, true},
                          {"no object", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewport.alive = c.alive;
        // Clearing createCallback.ob unbinds the callback from any object.
        createCallback.ob = c.bound ? object : nullptr;
        const long mark = LogSize();
        EXPECT_EQ(callback->proc(c.withViewport ? &viewport : nullptr, MOUSE_POINT, 0, 0, IPoint2(1, 1), mat),
                  CREATE_ABORT);
        // Each early abort logs a single line, unlike MOUSE_ABORT, which logs two.
        EXPECT_EQ(LogLinesSince(mark).size(), 1u);
    }
}

TEST_F(Creation, OtherMessagesAndPointsContinueUntouched)
{
    // 42 stands for a message the callback does not know; like the named ones, it must leave the
    // matrix unchanged.
    for (int msg : {MOUSE_DBLCLICK, MOUSE_INIT, MOUSE_UNINIT, MOUSE_KEYBOARD, MOUSE_PROPCLICK, MOUSE_SNAPCLICK, 42}) {
        SCOPED_TRACE(msg);
        const Matrix3 given(Point3(2, 0, 0), Point3(0, 3, 0), Point3(0, 0, 4), Point3(5, 6, 7));
        mat = given;
        EXPECT_EQ(Send(msg, 0, 8, 8), CREATE_CONTINUE);
        EXPECT_EQ(mat, given);
    }
    mat = Matrix3(Point3(2, 0, 0), Point3(0, 3, 0), Point3(0, 0, 4), Point3(5, 6, 7));
    // A MOUSE_POINT at point 2 continues too, but it resets the matrix to the identity rather than
    // leaving it unchanged.
    EXPECT_EQ(Send(MOUSE_POINT, 2, 8, 8), CREATE_CONTINUE);
    EXPECT_EQ(mat, Matrix3(1));
}

} // namespace
} // namespace verdigo::test
