// Walks over a deep parent chain: the lookup of a scatter object's node behind a chain of n and 4n nodes, and the
// destruction of a chain of n and 4n child windows. Each is a loop over the chain, so 4n takes about four times as
// long (the windows a little more: each step finds its window's record in an ordered set).
#include <benchmark/benchmark.h>
#include <windows.h>

#include "bench_scene.h"

namespace {

void FindOwnerBehindAChain(benchmark::State& state)
{
    BenchScene scene;
    const auto depth = static_cast<int>(state.range(0));
    HostNode* parent = scene.core.Root();
    for (int level = 0; level < depth; ++level) {
        HostNode* link = scene.core.AddNode(L"Link", nullptr);
        parent->AttachChild(link);
        parent = link;
    }
    // Last among the root's children, behind the whole chain in the order the lookup walks.
    auto* behind = static_cast<VerdigoToolObject*>(mpainterClassDesc.Create(FALSE));
    INode* owner = scene.core.AddNode(L"Behind", behind);
    for (auto _ : state) {
        behind->ownerHandle = 0;
        if (behind->FindOwnerNode() != owner) state.SkipWithError("the owner was not found");
    }
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * depth, benchmark::Counter::kIsRate);
}
BENCHMARK(FindOwnerBehindAChain)->Arg(200000)->Arg(800000)->Unit(benchmark::kMillisecond);

LRESULT CALLBACK PlainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

void DestroyAWindowChain(benchmark::State& state)
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = PlainWindowProcedure;
        windowClass.lpszClassName = L"BenchChainLink";
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    const auto depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const HWND top = CreateWindowExW(0, L"BenchChainLink", L"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                         nullptr, nullptr);
        HWND link = top;
        for (int level = 1; level < depth; ++level) {
            link = CreateWindowExW(0, L"BenchChainLink", L"", WS_VISIBLE | WS_CHILD, 0, 0, 10, 10, link, nullptr,
                                   nullptr, nullptr);
        }
        state.ResumeTiming();
        DestroyWindow(top);
    }
    state.counters["windows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * depth, benchmark::Counter::kIsRate);
}
BENCHMARK(DestroyAWindowChain)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

} // namespace
