// The per-triangle loop of the surface cast (every ray of every brush dab) and one checked placement.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <win32_host.h>

#include "bench_scene.h"
#include "core/host_core.h"
#include "object/verdigo_tool_object.h"
#include "plugin/class_desc.h"
#include "plugin/param_block.h"
#include "scene/mesh_object.h"
#include "scene/terrain.h"

namespace {

// Segments per side for about 10^4, 10^5 and 10^6 triangles (two per cell).
int SegmentsFor(int64_t triangles)
{
    return static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles) / 2.0)));
}

void SetCounters(benchmark::State& state, int64_t trianglesPerRay)
{
    state.counters["per_triangle"] = benchmark::Counter(
        static_cast<double>(trianglesPerRay), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["triangles"] = static_cast<double>(trianglesPerRay);
}

verdigo::host::TerrainShape NoisyTerrain(int64_t triangles)
{
    verdigo::host::TerrainShape shape;
    shape.width = shape.length = 1000.0f;
    shape.widthSegments = shape.lengthSegments = SegmentsFor(triangles);
    shape.noiseHeight = 20.0f;
    shape.noiseSize = 100.0f;
    return shape;
}

// One ray straight down onto a noisy terrain: the box passes, so every triangle is tested.
void BM_RaycastSurfaces(benchmark::State& state)
{
    BenchScene scene;
    const Mesh mesh = verdigo::host::BuildTerrainMesh(NoisyTerrain(state.range(0)));
    scene.object->surfaceHandles.push_back(scene.core.AddNode(L"Ground", new HostMeshObject(mesh))->GetHandle());
    const Ray ray{Point3(12.3f, -45.6f, 500.0f), Point3(0.0f, 0.0f, -1.0f)};
    Point3 pos, normal;
    if (!scene.object->RaycastSurfaces(ray, pos, normal, 0)) state.SkipWithError("the ray missed the terrain");
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.object->RaycastSurfaces(ray, pos, normal, 0));
        benchmark::ClobberMemory();
    }
    SetCounters(state, mesh.getNumFaces());
}
BENCHMARK(BM_RaycastSurfaces)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The floor: the same triangle test over the same packed triangles, with nothing around it.
void BM_TightTriangleLoop(benchmark::State& state)
{
    const Mesh mesh = verdigo::host::BuildTerrainMesh(NoisyTerrain(state.range(0)));
    std::vector<RayTriangle> triangles;
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        const Point3 a = mesh.verts[mesh.faces[f].v[0]];
        triangles.push_back({a, mesh.verts[mesh.faces[f].v[1]] - a, mesh.verts[mesh.faces[f].v[2]] - a});
    }
    Point3 o(12.3f, -45.6f, 500.0f);
    Point3 d(0.0f, 0.0f, -1.0f);
    // Unknown to the compiler, as the cast's object-space ray is: no folding of the zero components.
    benchmark::DoNotOptimize(o);
    benchmark::DoNotOptimize(d);
    for (auto _ : state) {
        float nearest = kFarthestDistance;
        for (const RayTriangle& triangle : triangles) {
            float tt = 0.0f;
            if (RayHitsTriangle(o, d, triangle, tt) && tt < nearest) nearest = tt;
        }
        benchmark::DoNotOptimize(nearest);
    }
    SetCounters(state, static_cast<int64_t>(triangles.size()));
}
BENCHMARK(BM_TightTriangleLoop)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// One placement with the spacing test among 10^5 instances spread over a square; each lands in free space.
void BM_PlaceInstanceAmongInstances(benchmark::State& state)
{
    BenchScene scene;
    scene.object->sourceHandles.push_back(
        scene.core.AddNode(L"Source", new HostMeshObject(verdigo::host::BuildTerrainMesh({})))->GetHandle());
    scene.object->pblock->SetValue(pb_spacing, 0, 10.0f);
    const int side = static_cast<int>(std::sqrt(static_cast<double>(state.range(0))));
    for (int i = 0; i < side * side; ++i) {
        scene.object->PlaceInstance(Point3(20.0f * (i % side), 20.0f * (i / side), 0.0f), Point3(0, 0, 1), 0, false);
    }
    // As a paint start does: cells sized by the spacing.
    scene.object->RebuildSpatialGrid();
    int next = 0;
    for (auto _ : state) {
        // Cell centres of the existing lattice: 14 units from the nearest instance, so the test passes.
        const Point3 pos(10.0f + 20.0f * (next % (side - 1)), 10.0f + 20.0f * ((next / (side - 1)) % (side - 1)), 0.0f);
        ++next;
        benchmark::DoNotOptimize(scene.object->PlaceInstance(pos, Point3(0, 0, 1), 0, true));
    }
    state.counters["instances"] = static_cast<double>(scene.object->instances.size());
}
BENCHMARK(BM_PlaceInstanceAmongInstances)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
