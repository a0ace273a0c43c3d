// Viewport display speed: one Display of 10^5 instances in each mode through the recording graphics window.
#include <benchmark/benchmark.h>

#include "bench_scene.h"
#include "plugin/param_block.h"
#include "viewport/host_viewport.h"

namespace {

namespace host = verdigo::host;

// The loop below lays instances out 300 to a row, so x runs from 0 to 299 and y from 0 to 333.
const int kInstances = 100000;

void DisplayInstances(benchmark::State& state)
{
    BenchScene scene;
    // The argument (0, 1 or 2) becomes the object's display mode, giving one run per mode.
    scene.object->pblock->SetValue(pb_displayMode, 0, static_cast<int>(state.range(0)));
    for (int i = 0; i < kInstances; ++i) {
        InstanceRecord record;
        // For example, instance 1234 sits at x = 34, y = 4.
        record.tm.SetTrans(Point3(static_cast<float>(i % 300), static_cast<float>(i / 300), 0.0f));
        // Each instance's bounds are a 2-unit box standing on the ground plane, from z = 0 to z =
        // 2.
        record.bounds = Box3(Point3(-1, -1, 0), Point3(1, 1, 2));
        scene.object->instances.push_back(record);
    }
    host::Camera camera;
    host::HostGraphicsWindow window(host::ViewProjection(camera), nullptr);
    // A viewport whose window only records: the cost measured is the object's, not the rasteriser's.
    class RecordingViewport : public host::HostViewport {
    public:
        RecordingViewport(const host::Camera& c, GraphicsWindow* gw) : HostViewport(c), gw_(gw) {}
        // Whatever the object draws through this viewport's graphics window goes to the recording
        // window.
        GraphicsWindow* getGW() override { return gw_; }

    private:
        GraphicsWindow* gw_;
    } viewport(camera, &window);

    size_t calls = 0;
    for (auto _ : state) {
        // The list is cleared inside the timed loop so that each Display's calls are counted on
        // their own.
        window.ClearCalls();
        scene.object->Display(0, scene.node, &viewport, 0);
        calls += window.Calls().size();
    }
    // Items are the recorded draw calls summed over every run, not the instances.
    state.SetItemsProcessed(static_cast<int64_t>(calls));
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
    state.counters["instances/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kInstances, benchmark::Counter::kIsRate);
}
BENCHMARK(DisplayInstances)->ArgName("displayMode")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
