// Combined mesh speed: 10^4 instances of a 1,000-triangle source built into one mesh.
#include <benchmark/benchmark.h>

#include "bench_scene.h"
#include "scene/mesh_object.h"
#include "scene/primitives.h"

namespace {

namespace host = verdigo::host;

const int kInstances = 10000;

void BuildInstanceMesh(benchmark::State& state)
{
    BenchScene scene;
    // A plane of 25 x 20 quads: 1,000 triangles.
    Mesh source = host::MakePlaneMesh(10, 10, 25, 20);
    // The face count is read here because the move below hands the mesh to the node.
    const int sourceFaces = source.getNumFaces();
    HostNode* sourceNode = scene.core.AddNode(L"Source", new HostMeshObject(std::move(source)));
    // The new node's handle is added to the object's sources.
    scene.object->sourceHandles.push_back(sourceNode->GetHandle());
    for (int i = 0; i < kInstances; ++i) {
        InstanceRecord record;
        // Instances go 100 to a row, 12 units apart, so instance 250 sits at (600, 24).
        record.tm.SetTrans(Point3(static_cast<float>(i % 100) * 12.0f, static_cast<float>(i / 100) * 12.0f, 0.0f));
        scene.object->instances.push_back(record);
    }
    for (auto _ : state) {
        BOOL needDelete = FALSE;
        Mesh* mesh = scene.object->BuildInstanceMesh(0, scene.node, needDelete);
        benchmark::DoNotOptimize(mesh->faces);
        // The mesh is deleted here only when the build sets needDelete.
        if (needDelete) delete mesh;
    }
    // Each build covers 10^4 × 1,000 = 10^7 triangles, and the rate divides that count by the
    // elapsed time.
    state.counters["triangles/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kInstances * sourceFaces, benchmark::Counter::kIsRate);
    // This is the count for a single build, not a rate.
    state.counters["triangles"] = static_cast<double>(kInstances) * sourceFaces;
}
BENCHMARK(BuildInstanceMesh)->Unit(benchmark::kMillisecond);

} // namespace
