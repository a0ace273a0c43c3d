// Instance store speed: spacing queries against the grid, adding instances, and the scene data round trip.
#include <benchmark/benchmark.h>

#include <win32_host.h>
#include <cmath>
#include <random>
#include <sys/stat.h>

#include "core/host_core.h"
#include "io/chunk_stream.h"
#include "object/verdigo_tool_object.h"
#include "plugin/class_desc.h"
#include "bench_scene.h"

namespace {

// This value serves as the distance between painted instances, as the grid's spacing and as the
// query radius.
const float kSpacing = 40.0f;

// Instances spread over a square of ground about one spacing apart, as brush painting leaves them.
std::vector<InstanceRecord> PaintedInstances(size_t count)
{
    // A fixed seed gives every run and every benchmark the same layout.
    std::mt19937 rng(7);
    // The square's side grows with the square root of the count, so 10^4 instances give a side of
    // 4,000, or one instance per 40 × 40 patch on average.
    const float side = kSpacing * std::sqrt(static_cast<float>(count));
    std::uniform_real_distribution<float> across(0.0f, side);
    std::vector<InstanceRecord> instances(count);
    for (InstanceRecord& record : instances) {
        record.tm.SetTrans(Point3(across(rng), across(rng), 0.0f));
        record.bounds = Box3(Point3(-1, -1, -1), Point3(1, 1, 1));
    }
    return instances;
}

void AnyWithinPerQuery(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    const std::vector<InstanceRecord> instances = PaintedInstances(count);
    SpatialGrid grid;
    // The grid is built once, before the loop, so that only the queries are timed.
    grid.Rebuild(instances, kSpacing);
    const float side = kSpacing * std::sqrt(static_cast<float>(count));
    // Query points come from a seed of their own and are drawn over the same square.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(0.0f, side);
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.AnyWithin(Point3(across(rng), across(rng), 0.0f), kSpacing));
    }
    // Each query counts as one item.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AnyWithinPerQuery)->Arg(10000)->Arg(100000)->Arg(1000000);

void AddInstancePerInstance(benchmark::State& state)
{
    const std::vector<InstanceRecord> instances = PaintedInstances(100000);
    BenchScene scene;
    size_t next = 0;
    for (auto _ : state) {
        // Once all 10^5 records have been used, the store and the grid are emptied untimed, so the
        // store never holds more than 10^5.
        if (next == instances.size()) {
            state.PauseTiming();
            scene.object->instances.clear();
            scene.object->grid.Rebuild({}, kSpacing);
            next = 0;
            state.ResumeTiming();
        }
        scene.object->AddInstance(instances[next++]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AddInstancePerInstance);

const size_t kSavedInstances = 1000000;

void SaveMillion(benchmark::State& state)
{
    BenchScene scene;
    scene.object->instances = PaintedInstances(kSavedInstances);
    size_t bytes = 0;
    for (auto _ : state) {
        // A fresh writer is made for each run, so the bytes of earlier saves do not pile up.
        verdigo::host::ChunkWriter writer;
        scene.object->Save(&writer);
        // The size is the same on every run, since the instances do not change.
        bytes = writer.Bytes().size();
        benchmark::DoNotOptimize(writer.Bytes().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(SaveMillion)->Unit(benchmark::kMillisecond);

void LoadMillion(benchmark::State& state)
{
    BenchScene scene;
    scene.object->instances = PaintedInstances(kSavedInstances);
    verdigo::host::ChunkWriter writer;
    scene.object->Save(&writer);
    // The scene is saved once, untimed, and each run then loads these same bytes.
    const std::vector<uint8_t> saved = writer.TakeBytes();
    for (auto _ : state) {
        state.PauseTiming();
        // A new reader is made for each run, outside the timed part.
        verdigo::host::ChunkReader reader(saved);
        state.ResumeTiming();
        scene.object->Load(&reader);
        state.PauseTiming();
        // The post-load callbacks gathered by the reader run after Load and stay outside the time.
        for (PostLoadCallback* callback : reader.TakeCallbacks()) callback->proc(&reader);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * saved.size()));
}
BENCHMARK(LoadMillion)->Unit(benchmark::kMillisecond);

} // namespace
