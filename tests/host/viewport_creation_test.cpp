/*
 * Checks how a host viewport maps window pixels to world rays and ground points, then drives a
 * creation mode through moves and clicks against a scripted plug-in callback. CreatableClass gives
 * every helper it creates a pointer to its own ScriptedCallback, so the test reads the messages
 * the mode sent through things.callback afterwards. The callback moves the node to each snapped
 * point and stops on the second click, which lets the test check the node's place and the mode's
 * state.
 */
#include "viewport/creation_mode.h"

#include <gtest/gtest.h>

#include <mouseman.h>

#include "scene/mesh_object.h"

namespace verdigo::host {
namespace {

Camera TopView()
{
    return TopDownCamera(640);
}

TEST(HostViewport, WindowPointsMapToRaysAndSnapOntoTheGround)
{
    Camera perspective;
    perspective.position = Point3(0, -100, 100);
    perspective.target = Point3(0, 0, 0);
    // With the top view one pixel is one world unit around the centre (320, 240), and window y
    // grows down while world y grows up: (420, 140) is 100 right and 100 up, so (100, 100, 0). The
    // perspective camera looks at the origin, so its centre pixel lands there.
    const struct {
        Camera camera;
        IPoint2 window;
        Point3 snapped;
    } cases[] = {
        {TopView(), IPoint2(320, 240), Point3(0, 0, 0)},
        {TopView(), IPoint2(420, 140), Point3(100, 100, 0)},
        {TopView(), IPoint2(0, 480), Point3(-320, -240, 0)},
        {perspective, IPoint2(320, 240), Point3(0, 0, 0)},
    };
    for (const auto& c : cases) {
        HostViewport viewport(c.camera);
        IPoint2 out;
        const Point3 snapped = viewport.SnapPoint(c.window, out, nullptr, SNAP_IN_PLANE);
        EXPECT_NEAR(snapped.x, c.snapped.x, 1e-3f);
        EXPECT_NEAR(snapped.y, c.snapped.y, 1e-3f);
        EXPECT_EQ(snapped.z, 0.0f);
        EXPECT_EQ(out.x, c.window.x);
    }
    HostViewport viewport(perspective);
    Ray ray;
    viewport.MapScreenToWorldRay(320, 240, ray);
    // The ray starts at the camera itself and has unit length.
    EXPECT_EQ(ray.p, perspective.position);
    EXPECT_NEAR(Length(ray.dir), 1.0f, 1e-6f);
    EXPECT_TRUE(viewport.IsAlive());
    viewport.Close();
    EXPECT_FALSE(viewport.IsAlive());
}

// A helper whose creation callback records what it is sent and answers from a script.
struct Recorded {
    int msg, point;
    IPoint2 cursor;
};

class ScriptedCallback : public CreateMouseCallBack {
public:
    int proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) override
    {
        calls.push_back({msg, point, m});
        IPoint2 out;
        // The matrix follows the snapped point on every message, so after the last click it holds
        // where that click landed.
        mat.SetTrans(vpt->SnapPoint(m, out, nullptr, SNAP_IN_PLANE));
        if (msg == MOUSE_ABORT) return CREATE_ABORT;
        // Point 1 is the second click; only its MOUSE_POINT ends creation, and every other message
        // keeps it going.
        return msg == MOUSE_POINT && point == 1 ? CREATE_STOP : CREATE_CONTINUE;
    }
    std::vector<Recorded> calls;
};

class CreatableHelper : public HostHelperObject {
public:
    explicit CreatableHelper(ScriptedCallback* callback) : callback_(callback) {}
    CreateMouseCallBack* GetCreateMouseCallBack() override { return callback_; }
    void InitNodeName(MSTR& name) override { name = L"Thing001"; }

private:
    ScriptedCallback* callback_;
};

class CreatableClass : public ClassDesc {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return new CreatableHelper(&callback); }
    const MCHAR* ClassName() override { return L"Thing"; }
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(1, 2); }
    const MCHAR* Category() override { return L"Test"; }
    ScriptedCallback callback;
};

TEST(CreationMode, FeedsMovesAndClicksThenKeepsTheNode)
{
    HostCore core;
    core.AddNode(L"Thing001", nullptr);
    CreatableClass things;
    HostViewport viewport(TopView());
    CreationMode creation(core, things, viewport);
    ASSERT_NE(creation.Node(), nullptr);
    // Thing001 is already taken in the core, so the helper's proposed name comes back as Thing002.
    EXPECT_STREQ(creation.Node()->GetName(), L"Thing002");
    creation.Move(IPoint2(330, 240));
    creation.Click(IPoint2(340, 240));
    creation.Move(IPoint2(350, 240));
    creation.Click(IPoint2(360, 240));
    // A move before the first click is a free move at point 0; after that click, moves belong to
    // point 1, and the second click (point 1) gets CREATE_STOP.
    const int expected[][2] = {{MOUSE_FREEMOVE, 0}, {MOUSE_POINT, 0}, {MOUSE_MOVE, 1}, {MOUSE_POINT, 1}};
    ASSERT_EQ(things.callback.calls.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(things.callback.calls[k].msg, expected[k][0]) << k;
        EXPECT_EQ(things.callback.calls[k].point, expected[k][1]) << k;
    }
    EXPECT_EQ(creation.GetState(), CreationMode::State::Done);
    // The last click at x 360 is 40 pixels right of the centre at one unit each, so the node sits
    // at x 40.
    EXPECT_NEAR(creation.Node()->GetNodeTM(0).GetTrans().x, 40.0f, 1e-3f);
    EXPECT_THROW(creation.Click(IPoint2(0, 0)), std::runtime_error);
}

TEST(CreationMode, AbortDeletesTheNode)
{
    HostCore core;
    CreatableClass things;
    HostViewport viewport(TopView());
    CreationMode creation(core, things, viewport);
    creation.Click(IPoint2(1, 1));
    creation.Abort();
    EXPECT_EQ(creation.GetState(), CreationMode::State::Aborted);
    // Aborting after a click removes the node from the core, which held none before.
    EXPECT_EQ(creation.Node(), nullptr);
    EXPECT_TRUE(core.Nodes().empty());
}

TEST(UniqueNodeName, RaisesTheTrailingNumber)
{
    HostCore core;
    EXPECT_EQ(core.UniqueNodeName(L"Box001"), L"Box001");
    core.AddNode(L"Box001", nullptr);
    core.AddNode(L"Box002", nullptr);
    core.AddNode(L"Rock", nullptr);
    // Box001 and Box002 are taken, so the number rises to 003; Rock has no trailing number and
    // gets 001 appended.
    EXPECT_EQ(core.UniqueNodeName(L"Box001"), L"Box003");
    EXPECT_EQ(core.UniqueNodeName(L"Rock"), L"Rock001");
}

} // namespace
} // namespace verdigo::host
