// Redraws that start from the saved picture of the still host objects: after any change the picture equals one drawn
// whole, pixel for pixel, and only what may have changed is drawn again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/host_core.h"
#include "scene/mesh_object.h"
#include "scene/primitives.h"

namespace verdigo::host {
namespace {

// Two pixels per world unit, world origin in the middle of the window.
Camera Top()
{
    return TopDownCamera(320);
}

// An object of no host class, as a plug-in's: it draws from state it announces to nobody, in whatever transform and
// line colour the node drawn before it left the window with, over the grids.
class LooseLine : public Object {
public:
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x51A7E001, 0x00000001); }
    int Display(TimeValue, INode*, ViewExp* vpt, int) override
    {
        Point3 ends[2] = {Point3(-70, y, 5), Point3(70, y, 5)};
        vpt->getGW()->polyline(2, ends, nullptr, FALSE, nullptr);
        return 0;
    }
    float y = 0.0f;
};

const int kWideFaces = 72;
const int kSmallFaces = 18;

// The line's node first, then three flat grids at one depth whose lines lie on each other's, so that which node
// draws last shows: A (6 x 6 cells of 20), then B and C (3 x 3 cells of 20) overlapping A and each other.
struct StillScene {
    StillScene()
    {
        line = new LooseLine;
        core.AddNode(L"Line", line);
        a = AddGrid(L"A", 120, 6, Point3(0, 0, 0), 0x0000FF);
        b = AddGrid(L"B", 60, 3, Point3(10, 10, 0), 0x00FF00);
        c = AddGrid(L"C", 60, 3, Point3(-10, -10, 0), 0xFF0000);
    }
    HostNode* AddGrid(const wchar_t* name, float size, int segments, const Point3& at, DWORD color)
    {
        HostNode* node = core.AddNode(name, new HostMeshObject(MakePlaneMesh(size, size, segments, segments)));
        node->SetNodeTM(TransMatrix(at));
        node->SetWireColor(color);
        return node;
    }
    INode* Root() { return core.GetRootNode(); }

    HostCore core;
    LooseLine* line;
    HostNode* a;
    HostNode* b;
    HostNode* c;
};

// Where B goes at each step of a change.
Point3 B(int step)
{
    return Point3(10.0f - 20.0f * static_cast<float>(step), 30, 0);
}

long long DifferingPixels(const RasterImage& one, const RasterImage& other)
{
    long long count = 0;
    for (size_t i = 0; i < one.Pixels().size(); ++i) count += one.Pixels()[i] != other.Pixels()[i];
    return count;
}

TEST(StillPlanes, APictureStartedFromThePlanesEqualsOneDrawnWhole)
{
    const struct {
        const char* what;
        // Called with step 1, then 2: each step changes the picture again.
        std::function<void(StillScene&, int)> change;
    } rows[] = {
        {"node moved", [](StillScene& s, int step) { s.b->SetNodeTM(TransMatrix(B(step))); }},
        {"object offset",
         [](StillScene& s, int step) { s.a->SetObjectOffset(TransMatrix(Point3(0, 7.0f * step, 0))); }},
        {"wire colour", [](StillScene& s, int step) { s.a->SetWireColor(step == 1 ? 0x00FFFF : 0xFFFF00); }},
        {"selected, then not", [](StillScene& s, int step) { s.b->SetSelected(step == 1); }},
        {"object replaced",
         [](StillScene& s, int step) { s.b->SetObject(new HostMeshObject(MakePlaneMesh(40, 40, step, step))); }},
        {"host object's mesh changed",
         [](StillScene& s, int step) {
             Mesh& mesh = static_cast<HostMeshObject*>(s.c->GetObjectRef())->GetMesh();
             for (int v = 0; v < mesh.getNumVerts(); ++v) mesh.verts[v].x += 5.0f * step;
             s.c->GetObjectRef()->NotifyDependents(FOREVER, PART_GEOM, REFMSG_CHANGE);
         }},
        {"node added between drawn ones",
         [](StillScene& s, int step) {
             HostNode* added = s.AddGrid(step == 1 ? L"D" : L"E", 40, 2, Point3(-40, 20.0f * step, 0), 0xFFFFFF);
             s.a->AttachChild(added);
         }},
        // At step 2 the planes hold the one deleted, drawn last.
        {"node deleted", [](StillScene& s, int step) { s.core.DeleteNode(step == 1 ? s.a : s.c); }},
        {"node put under another, then back",
         [](StillScene& s, int step) {
             HostNode* parent = step == 1 ? s.a : s.core.Root();
             parent->AttachChild(s.c);
         }},
        {"plug-in object changed, telling nobody", [](StillScene& s, int step) { s.line->y = 25.0f * step; }},
        // B, drawn over the planes at step 2, crosses where the line was at step 1.
        {"plug-in object and a host node changed",
         [](StillScene& s, int step) {
             s.line->y = 25.0f * step;
             s.b->SetNodeTM(TransMatrix(B(step)));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        StillScene scene;
        HostViewport kept(Top());
        HostViewport whole(Top());
        whole.KeepStillPlanes(false);
        kept.Redraw(scene.Root(), 0);
        whole.Redraw(scene.Root(), 0);
        for (int step = 1; step <= 2; ++step) {
            const RasterImage before = whole.Image();
            row.change(scene, step);
            kept.Redraw(scene.Root(), 0);
            whole.Redraw(scene.Root(), 0);
            ASSERT_GT(DifferingPixels(whole.Image(), before), 0) << "step " << step << " shows nothing new";
            EXPECT_EQ(DifferingPixels(kept.Image(), whole.Image()), 0) << "step " << step;
        }
    }
}

// Between redraws a plug-in may draw in the window (a brush cursor under the mouse): no redraw takes its state.
TEST(StillPlanes, EveryRedrawStartsAlikeWhateverWasDrawnBefore)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "planes kept" : "full redraws");
        HostCore core;
        auto* line = new LooseLine;
        core.AddNode(L"Line", line);
        HostViewport viewport(Top());
        viewport.KeepStillPlanes(keep);
        viewport.Redraw(core.GetRootNode(), 0);
        const RasterImage first = viewport.Image();
        viewport.Graphics().setTransform(TransMatrix(Point3(0, 40, 0)));
        viewport.Graphics().setColor(LINE_COLOR, Point3(1, 0, 0));
        viewport.Redraw(core.GetRootNode(), 0);
        EXPECT_EQ(DifferingPixels(viewport.Image(), first), 0);
    }
}

TEST(StillPlanes, OnlyWhatMayHaveChangedIsDrawnAgain)
{
    StillScene scene;
    HostViewport viewport(Top());
    const auto drawnFaces = [&] {
        int polylines = 0;
        for (const GraphicsCall& call : viewport.Graphics().Calls()) {
            polylines += call.kind == GraphicsCall::Kind::Polyline;
        }
        // The line draws one polyline of its own.
        return polylines - 1;
    };
    const int everything = kWideFaces + 2 * kSmallFaces;
    const auto move = [](HostNode* node) { node->SetNodeTM(node->GetNodeTM(0) * TransMatrix(Point3(1, 0, 0))); };
    const struct {
        const char* what;
        std::function<void()> change;
        int faces;
    } steps[] = {
        {"the first redraw", [] {}, everything},
        {"nothing changed", [] {}, 0},
        {"the plug-in object changed", [&] { scene.line->y = 30.0f; }, 0},
        {"C moved: the planes are made again, without it", [&] { move(scene.c); }, everything},
        {"C moved again: C alone", [&] { move(scene.c); }, kSmallFaces},
        {"B selected as a click selects it, every node told its state", [&] { scene.core.SelectNode(scene.b); },
         everything},
        {"nothing changed since: B and what is drawn after it", [] {}, 2 * kSmallFaces},
        {"full redraws asked for", [&] { viewport.KeepStillPlanes(false); }, everything},
        {"and again", [] {}, everything},
        {"planes kept again, A recoloured", [&] {
             viewport.KeepStillPlanes(true);
             scene.a->SetWireColor(0x123456);
         }, everything},
        {"nothing changed since: A and what is drawn after it", [] {}, everything},
    };
    for (const auto& step : steps) {
        step.change();
        viewport.Redraw(scene.Root(), 0);
        EXPECT_EQ(drawnFaces(), step.faces) << step.what;
    }
}

} // namespace
} // namespace verdigo::host
