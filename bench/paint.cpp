// Painting speed: one brush dab as a left press delivers it (the brush cast and twelve sample casts, up to twelve
// checked placements) among 10^5 instances, and one Single line of 1,000 points.
#include <benchmark/benchmark.h>

#include <win32_host.h>
#include <cmath>
#include <random>
#include <sys/stat.h>

#include "bench_scene.h"
#include "core/host_core.h"
#include "object/verdigo_tool_object.h"
#include "paint/paint_command_mode.h"
#include "plugin/class_desc.h"
#include "plugin/param_block.h"
#include "scene/mesh_object.h"
#include "scene/primitives.h"
#include "scene/terrain.h"

namespace {

const float kTerrainSize = 1000.0f;
const size_t kPresentInstances = 100000;
const float kSpacing = 5.0f;

// A painted scene: a hilly terrain of about `triangles` triangles seen from above, one source, and 10^5 instances
// on the terrain's left half; the right half is free for painting.
class PaintScene {
public:
    explicit PaintScene(int64_t triangles)
    {
        MapBenchDriveC();
        viewport = &core.Viewports().Add("Top", verdigo::host::TopDownCamera(kTerrainSize));
        verdigo::host::TerrainShape shape;
        shape.width = shape.length = kTerrainSize;
        shape.widthSegments = shape.lengthSegments =
            static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles) / 2.0)));
        shape.noiseHeight = 20.0f;
        shape.noiseSize = 100.0f;
        HostNode* ground = core.AddNode(L"Ground", new HostMeshObject(verdigo::host::BuildTerrainMesh(shape)));
        HostNode* source = core.AddNode(L"Source", new HostMeshObject(verdigo::host::MakeBoxMesh(2, 2, 2)));
        object = static_cast<VerdigoToolObject*>(mpainterClassDesc.Create(FALSE));
        core.AddNode(L"Verdigo001", object);
        object->sourceHandles = {source->GetHandle()};
        object->surfaceHandles = {ground->GetHandle()};
        object->ip = &core;
        object->pblock->SetValue(pb_spacing, 0, kSpacing);
        object->pblock->SetValue(pb_brushRadius, 0, 40.0f);
        object->pblock->SetValue(pb_pressure, 0, 1.0f);
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> x(-0.5f * kTerrainSize, -50.0f);
        std::uniform_real_distribution<float> y(-0.5f * kTerrainSize, 0.5f * kTerrainSize);
        object->instances.resize(kPresentInstances);
        for (InstanceRecord& record : object->instances) {
            record.tm.SetTrans(Point3(x(rng), y(rng), 0.0f));
            record.bounds = Box3(Point3(-1, -1, -1), Point3(1, 1, 1));
        }
        object->StartPaint();
    }
    ~PaintScene() { object->StopPaint(); }

    // Undoes the instances added since the count was `count`, in the list and the grid, so every run paints on
    // the same scene.
    void DropInstancesFrom(size_t count)
    {
        SpatialGrid& grid = object->grid;
        for (size_t i = object->instances.size(); i-- > count;) {
            const Point3& p = grid.positions[i];
            grid.cells[SpatialGrid::CellKey(grid.CellIndex(p.x), grid.CellIndex(p.y), grid.CellIndex(p.z))]
                .pop_back();
        }
        grid.positions.resize(count);
        object->instances.resize(count);
    }

    HostCore core;
    verdigo::host::HostViewport* viewport = nullptr;
    VerdigoToolObject* object = nullptr;
};

void BrushDabPress(benchmark::State& state)
{
    PaintScene scene(state.range(0));
    MPaintMouseProc& mouse = scene.object->paintCommandMode->mouseProc;
    const HWND window = scene.viewport->Window();
    std::mt19937 rng(5);
    // Window points over the free right half of the terrain.
    std::uniform_int_distribution<int> across(360, 600);
    std::uniform_int_distribution<int> down(40, 440);
    int64_t placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        POINT cursor{across(rng), down(rng)};
        const IPoint2 m(cursor.x, cursor.y);
        ClientToScreen(window, &cursor);
        SetCursorPos(cursor.x, cursor.y);
        state.ResumeTiming();
        mouse.proc(window, MOUSE_POINT, 0, MOUSE_LBUTTON, m);
        state.PauseTiming();
        placed += static_cast<int64_t>(scene.object->instances.size() - kPresentInstances);
        scene.DropInstancesFrom(kPresentInstances);
        state.ResumeTiming();
    }
    state.counters["placed_per_dab"] = static_cast<double>(placed) / static_cast<double>(state.iterations());
}
BENCHMARK(BrushDabPress)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void ShiftLineThousandPoints(benchmark::State& state)
{
    PaintScene scene(100000);
    MPaintMouseProc& mouse = scene.object->paintCommandMode->mouseProc;
    scene.object->pblock->SetValue(pb_spacing, 0, 1.0f);
    const Point3 up(0, 0, 1);
    // 999 units at spacing 1: 1,000 points, the last at the end.
    const Point3 from(-499.5f, 100.0f, 0.0f);
    const Point3 to(499.5f, 100.0f, 0.0f);
    for (auto _ : state) {
        mouse.BuildShiftLine(0, from, up, to, up);
        state.PauseTiming();
        scene.DropInstancesFrom(kPresentInstances);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ShiftLineThousandPoints)->Unit(benchmark::kMillisecond);

} // namespace
