// Rasterised redraw speed: one redraw of a 640x480 perspective viewport showing 10^4 instances in each display
// mode, drawn by the object through the host's graphics window into the viewport's image, as a redraw after each
// move of a brush drag does.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_scene.h"
#include "plugin/param_block.h"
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

} // namespace
