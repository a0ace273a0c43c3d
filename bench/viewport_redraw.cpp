// Rasterised redraw speed: one redraw of a 640x480 perspective viewport showing 10^4 instances in each display
// mode, drawn by the object through the host's graphics window into the viewport's image, as a redraw after each
// move of a brush drag does; and a whole paint of a production-like shot with the host's redraw after every move,
// the viewport keeping the still terrains' planes or drawing everything each time.
#include <benchmark/benchmark.h>

#include <win32_host.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_scene.h"
#include "paint/paint_command_mode.h"
#include "plugin/param_block.h"
#include "scene/mesh_object.h"
#include "scene/primitives.h"
#include "scene/terrain.h"
#include "viewport/viewport_set.h"

namespace {

namespace host = verdigo::host;

const int kGridSide = 100;
const float kGridStep = 4.0f;
const float kHalfBoxSide = 3.0f;
const float kBoxHeight = 6.0f;

// A 400 x 400 field of overlapping boxes, each turned and coloured a little differently, as a dense brush stroke
// leaves them; the camera looks down on it at an angle, so that every box shows faces, edges and depth.
void FillField(VerdigoToolObject& object)
{
    object.instances.resize(static_cast<size_t>(kGridSide) * kGridSide);
    const float half = 0.5f * kGridStep * (kGridSide - 1);
    for (int i = 0; i < kGridSide * kGridSide; ++i) {
        InstanceRecord& record = object.instances[static_cast<size_t>(i)];
        record.tm = RotateZMatrix(0.37f * static_cast<float>(i));
        record.tm.SetTrans(Point3(kGridStep * static_cast<float>(i % kGridSide) - half,
                                  kGridStep * static_cast<float>(i / kGridSide) - half, 0.0f));
        record.bounds = Box3(Point3(-kHalfBoxSide, -kHalfBoxSide, 0.0f), Point3(kHalfBoxSide, kHalfBoxSide, kBoxHeight));
        record.color = Point3(0.3f + 0.07f * static_cast<float>(i % 10), 0.9f, 0.4f);
    }
}

host::Camera FieldCamera()
{
    host::Camera camera;
    camera.position = Point3(0.0f, -420.0f, 380.0f);
    camera.target = Point3(0.0f, 0.0f, 0.0f);
    camera.up = Point3(0.0f, 0.0f, 1.0f);
    camera.width = 640;
    camera.height = 480;
    return camera;
}

void RedrawInstances(benchmark::State& state)
{
    BenchScene scene;
    scene.object->pblock->SetValue(pb_displayMode, 0, static_cast<int>(state.range(0)));
    FillField(*scene.object);
    host::HostViewport& viewport = scene.core.Viewports().Add("Persp", FieldCamera());

    for (auto _ : state) {
        viewport.Redraw(scene.core.GetRootNode(), 0);
        benchmark::DoNotOptimize(viewport.Image().Pixels().data());
    }
    state.counters["instances/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kGridSide * kGridSide, benchmark::Counter::kIsRate);
}
BENCHMARK(RedrawInstances)->ArgName("displayMode")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

const int kTerrains = 3;
const float kTerrainSide = 600.0f;
const float kTerrainGap = 20.0f;
const int kSources = 20;
const int kStrokes = 2;
const int kMovesPerStroke = 400;
const int kDotDisplay = 0;

// The shot: the terrains side by side along x, the sources in a row behind them, the object last, seen at an angle
// from the front.
class PaintShot {
public:
    // Terrains of `segments` x `segments` cells of two triangles each.
    explicit PaintShot(int segments)
    {
        MapBenchDriveC();
        core.SetViewportRedraw(true);
        host::Camera camera;
        camera.position = Point3(0.0f, -1500.0f, 1100.0f);
        viewport = &core.Viewports().Add("Persp", camera);
        host::TerrainShape shape;
        shape.width = shape.length = kTerrainSide;
        shape.widthSegments = shape.lengthSegments = segments;
        shape.noiseHeight = 25.0f;
        shape.noiseSize = 120.0f;
        std::vector<ULONG> surfaces;
        for (int i = 0; i < kTerrains; ++i) {
            shape.seed = static_cast<uint32_t>(i + 1);
            HostNode* terrain = core.AddNode(L"Terrain" + std::to_wstring(i),
                                             new HostMeshObject(host::BuildTerrainMesh(shape)));
            terrain->SetNodeTM(TransMatrix(Point3(static_cast<float>(i - 1) * (kTerrainSide + kTerrainGap), 0, 0)));
            surfaces.push_back(terrain->GetHandle());
        }
        std::vector<ULONG> sources;
        for (int i = 0; i < kSources; ++i) {
            HostNode* source =
                core.AddNode(L"Source" + std::to_wstring(i), new HostMeshObject(host::MakeBoxMesh(6, 6, 8)));
            source->SetNodeTM(TransMatrix(Point3(static_cast<float>(i - kSources / 2) * 40.0f, 450.0f, 0.0f)));
            source->SetWireColor(0x203040u + 0x0A0806u * static_cast<DWORD>(i));
            sources.push_back(source->GetHandle());
        }
        object = static_cast<VerdigoToolObject*>(mpainterClassDesc.Create(FALSE));
        core.AddNode(L"Verdigo001", object);
        object->sourceHandles = sources;
        object->surfaceHandles = surfaces;
        object->ip = &core;
        object->pblock->SetValue(pb_displayMode, 0, kDotDisplay);
        object->pblock->SetValue(pb_brushRadius, 0, 40.0f);
        object->pblock->SetValue(pb_spacing, 0, 6.0f);
        object->pblock->SetValue(pb_pressure, 0, 1.0f);
        object->StartPaint();
    }
    ~PaintShot() { object->StopPaint(); }

    // A press, `moves` moves and a release along the world line from `from` to `to`, through the window points the
    // viewport shows them at.
    void Stroke(const Point3& from, const Point3& to, int moves)
    {
        MPaintMouseProc& mouse = object->paintCommandMode->mouseProc;
        for (int i = 0; i <= moves + 1; ++i) {
            const float along = static_cast<float>(std::min(i, moves)) / static_cast<float>(moves);
            IPoint2 m;
            viewport->MapWorldToScreen(from + (to - from) * along, m);
            POINT cursor{m.x, m.y};
            ClientToScreen(viewport->Window(), &cursor);
            SetCursorPos(cursor.x, cursor.y);
            const int message = i == 0 || i == moves + 1 ? MOUSE_POINT : MOUSE_MOVE;
            mouse.proc(viewport->Window(), message, i == 0 ? 0 : 1, i <= moves ? MOUSE_LBUTTON : 0, m);
        }
    }

    HostCore core;
    host::HostViewport* viewport = nullptr;
    VerdigoToolObject* object = nullptr;
};

// Args: the terrains' segments (100: 20,000 triangles a terrain); 1 the viewport keeps the still part's planes, 0 it
// draws every node on every redraw.
void PaintStrokesRedrawingEachMove(benchmark::State& state)
{
    size_t instances = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shot = std::make_unique<PaintShot>(static_cast<int>(state.range(0)));
        shot->viewport->KeepStillPlanes(state.range(1) != 0);
        state.ResumeTiming();
        for (int stroke = 0; stroke < kStrokes; ++stroke) {
            const float y = -150.0f + 300.0f * static_cast<float>(stroke);
            const float reach = 1.4f * kTerrainSide;
            shot->Stroke(Point3(-reach, y, 0.0f), Point3(reach, y, 0.0f), kMovesPerStroke);
        }
        state.PauseTiming();
        instances = shot->object->instances.size();
        shot.reset();
        state.ResumeTiming();
    }
    state.counters["instances"] = static_cast<double>(instances);
    state.counters["redraws"] = static_cast<double>(kStrokes * (kMovesPerStroke + 2));
}
BENCHMARK(PaintStrokesRedrawingEachMove)
    ->ArgNames({"segments", "keepStillPlanes"})
    ->ArgsProduct({{50, 100, 200}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
