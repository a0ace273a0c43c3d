// Script commands that look nodes and viewports up by name, or add to a scene that grows line by line: each line
// must cost the same however much the lines before it made, so a script of 4n lines takes about four times as long as
// one of n. Each run plays its script in a session of its own, from the module's load to the session's end.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "cli/command_list.h"
#include "script/script_runner.h"
#include "../tests/host/prepared_folders.h"

namespace {

using LineMaker = std::function<std::string(int64_t)>;

// A session with every command, as `verdigo-host run` plays it.
class BenchSession {
public:
    BenchSession()
        : session_(verdigo::host::SessionPaths{folder_.Path("out"), folder_.Path("out/drive_c"),
                                               std::string(VERDIGO_BIN_DIR) + "/VerdigoTool.dlo"},
                   verdigo::test::PreparedFolders(folder_))
    {
        verdigo::cli::RegisterAllCommands(registry_, runner_, &session_);
    }

    void Run(benchmark::State& state, const std::string& text)
    {
        const verdigo::script::RunResult result = runner_.RunString(text, "bench.vds");
        if (!result.ok) state.SkipWithError(result.error.c_str());
    }

private:
    ScriptTestFolder folder_;
    verdigo::host::Session session_;
    verdigo::script::CommandRegistry registry_;
    verdigo::script::ScriptRunner runner_{registry_};
};

std::string Lines(int64_t count, const LineMaker& line)
{
    std::string text;
    for (int64_t i = 1; i <= count; ++i) text += line(i) + "\n";
    return text;
}

const std::string kTopView = "viewport Top eye=0,0,800 target=0,0,0 up=0,1,0 ortho=1000 width=640 height=480\n";

// Whether the session's end (closing its viewports, deleting its nodes) is part of the time.
enum class SessionEnd { Timed, Untimed };

// `setup` runs untimed, `timed` (its lines made for Arg n) timed.
void RunTimed(benchmark::State& state, const std::string& setup, const std::string& timed, SessionEnd end)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<BenchSession>();
        session->Run(state, setup);
        state.ResumeTiming();
        session->Run(state, timed);
        if (end == SessionEnd::Untimed) state.PauseTiming();
        session.reset();
        if (end == SessionEnd::Untimed) state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Arg: lines, each adding a box under a new name (the name is looked up first, to refuse one in use).
void AddBoxLines(benchmark::State& state)
{
    RunTimed(state, "", Lines(state.range(0), [](int64_t i) { return "add-box Rock" + std::to_string(i); }),
             SessionEnd::Untimed);
}
BENCHMARK(AddBoxLines)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Arg: lines, each adding a small viewport under a new name; the session's end closes them all.
void ViewportLines(benchmark::State& state)
{
    RunTimed(state, "", Lines(state.range(0), [](int64_t i) {
                 return "viewport View" + std::to_string(i) + " width=2 height=2";
             }),
             SessionEnd::Timed);
}
BENCHMARK(ViewportLines)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

// Arg: nodes already named as the object names its own (Verdigo001 ...); one creation then names its node. The
// creation is abandoned after each run, untimed, so that every one meets the same scene.
void CreateStartAmongAutoNamed(benchmark::State& state)
{
    BenchSession session;
    session.Run(state, kTopView + Lines(state.range(0), [](int64_t i) {
                           std::string digits = std::to_string(i);
                           if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
                           return "add-point Verdigo" + digits;
                       }));
    for (auto _ : state) {
        session.Run(state, "create-start Top\n");
        state.PauseTiming();
        session.Run(state, "create-abort\n");
        state.ResumeTiming();
    }
}
BENCHMARK(CreateStartAmongAutoNamed)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Arg: objects created with the mouse, one after the other, each named after those before it.
void CreationsByMouse(benchmark::State& state)
{
    RunTimed(state, kTopView,
             Lines(state.range(0), [](int64_t) { return "create-start Top\ncreate-click 300,240\ncreate-click 310,240"; }),
             SessionEnd::Untimed);
}
BENCHMARK(CreationsByMouse)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);

// Arg: add-instance lines onto one object, one after the other.
void AddInstanceLines(benchmark::State& state)
{
    RunTimed(state, "create-object Scatter\nadd-box Rock\nadd-source Scatter Rock\n",
             Lines(state.range(0), [](int64_t i) { return "add-instance Scatter 0 " + std::to_string(i) + ",0,0"; }),
             SessionEnd::Untimed);
}
BENCHMARK(AddInstanceLines)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

std::string BoxLines(int64_t count)
{
    return Lines(count, [](int64_t i) { return "add-box Rock" + std::to_string(i); });
}

// Arg: add-source and add-surface lines in turn, each naming one of as many boxes, onto one object.
void AddSourceAndSurfaceLines(benchmark::State& state)
{
    RunTimed(state, "create-object Scatter\n" + BoxLines(state.range(0)), Lines(state.range(0), [](int64_t i) {
                 return std::string(i % 2 == 0 ? "add-source" : "add-surface") + " Scatter Rock" + std::to_string(i);
             }),
             SessionEnd::Untimed);
}
BENCHMARK(AddSourceAndSurfaceLines)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Arg: boxes, then as many delete-node lines, oldest first (the front of the root's children each time).
void DeleteNodeLines(benchmark::State& state)
{
    RunTimed(state, BoxLines(state.range(0)),
             Lines(state.range(0), [](int64_t i) { return "delete-node Rock" + std::to_string(i); }),
             SessionEnd::Untimed);
}
BENCHMARK(DeleteNodeLines)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Arg: boxes, then as many select lines, each selecting the next box alone.
void SelectLines(benchmark::State& state)
{
    RunTimed(state, BoxLines(state.range(0)),
             Lines(state.range(0), [](int64_t i) { return "select Rock" + std::to_string(i); }), SessionEnd::Untimed);
}
BENCHMARK(SelectLines)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Arg: boxes; one reset-scene and the session's end delete them all.
void ResetSceneOfBoxes(benchmark::State& state)
{
    RunTimed(state, BoxLines(state.range(0)), "reset-scene\n", SessionEnd::Timed);
}
BENCHMARK(ResetSceneOfBoxes)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

} // namespace
