// One frame of the scatter node's render instance: creating and deleting the render instances of 10^5
// painted instances over 10 sources.
#include <benchmark/benchmark.h>

#include "core/host_core.h"
#include "object/verdigo_tool_object.h"
#include "plugin/class_desc.h"
#include "render/render_setup.h"
#include "scene/mesh_object.h"
#include "vray/mp_render_instance.h"
#include "vray/mp_vray_geometry.h"

namespace {

const int kInstances = 100000;
const int kSources = 10;
// This is the number of threads handed to the render setup.
const int kThreads = 8;

void BM_CreateAndDeleteFrameInstances(benchmark::State& state)
{
    HostCore core;
    auto* object = static_cast<VerdigoToolObject*>(mpainterClassDesc.Create(FALSE));
    HostNode* scatterNode = core.AddNode(L"Verdigo001", object);
    for (int s = 0; s < kSources; ++s) {
        // Each source holds an empty mesh and differs from the others only by its transform.
        HostNode* source = core.AddNode(L"Source", new HostMeshObject(Mesh()));
        // For example, source 3 is stretched 1.3 times along x and turned by 0.3 about z.
        source->SetNodeTM(ScaleMatrix(Point3(1.0f + 0.1f * s, 1, 1)) * RotateZMatrix(0.1f * s));
        object->sourceHandles.push_back(source->GetHandle());
    }
    object->instances.resize(kInstances);
    for (int i = 0; i < kInstances; ++i) {
        // Instances go 317 to a row, so instance 1000 sits at (49, 3).
        object->instances[static_cast<size_t>(i)].tm = TransMatrix(Point3(static_cast<float>(i % 317), static_cast<float>(i / 317), 0));
        // Sources are taken in turn, so each of the 10 serves 10^4 instances.
        object->instances[static_cast<size_t>(i)].sourceIndex = i % kSources;
    }
    RenderSetup setup(kThreads);
    auto* geometry = static_cast<MPVRayGeometry*>(
        static_cast<VUtils::VRenderObject*>(object->GetInterface(VRENDER_OBJECT_INTERFACE_ID)));
    // A single render instance for the scatter node is reused by every frame of the loop.
    auto* ri = static_cast<MPRenderInstance*>(geometry->newRenderInstance(scatterNode, &setup.core, 1));

    TimeValue t = 0;
    for (auto _ : state) {
        ri->frameBegin(t, &setup.core);  // acquires the sources and creates every instance
        benchmark::DoNotOptimize(ri->getNumSubInstances());
        ri->frameEnd(&setup.core);       // deletes them and releases the sources
        // Each frame starts at a time 160 later than the one before.
        t += 160;
    }
    state.SetItemsProcessed(state.iterations() * kInstances);

    // Teardown runs in reverse order: first the render instance, then its geometry's render end,
    // and finally the nodes.
    ri->renderEnd(&setup.core);
    geometry->deleteRenderInstance(ri);
    geometry->renderEnd(&setup.core);
    core.DeleteAllNodes();
}

BENCHMARK(BM_CreateAndDeleteFrameInstances)->Unit(benchmark::kMillisecond);

} // namespace
