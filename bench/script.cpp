// Running large session scripts: time, and the peak resident memory, which must stay far below what a parsed command
// per line would cost (a 16 MiB script of one-letter lines holds eight million lines); and the hint after a name
// that nothing has, among long names.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/process_memory.h"
#include "script/builtin_commands.h"
#include "script/nearest_name.h"
#include "script/script_runner.h"
#include "../tests/host/script_test_folder.h"

namespace {

using verdigo::script::ScriptRunner;

constexpr double kBytesPerMiB = 1024.0 * 1024.0;
constexpr const char* kShortLine = "a\n";

std::string PartName(int index)
{
    return "part" + std::to_string(index) + ".vds";
}

// `files` scripts of the largest size a file may have, each including the next in its first line and then holding
// nothing but one-letter lines. Returns their bytes in all.
std::uintmax_t WriteNestedScripts(const ScriptTestFolder& folder, int files)
{
    for (int i = 0; i < files; ++i) {
        std::string text = i + 1 < files ? "include " + folder.Path(PartName(i + 1)) + "\n" : "";
        while (text.size() + 2 <= ScriptRunner::kMaxScriptBytes) text += kShortLine;
        text.resize(ScriptRunner::kMaxScriptBytes, '\n');
        folder.Write(PartName(i), text);
    }
    return static_cast<std::uintmax_t>(files) * ScriptRunner::kMaxScriptBytes;
}

// Linux starts the peak resident set afresh when 5 is written here, so that each run is measured alone.
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Arg: the number of nested 16 MiB files.
void RunShortLines(benchmark::State& state)
{
    const ScriptTestFolder folder;
    const std::uintmax_t bytes = WriteNestedScripts(folder, static_cast<int>(state.range(0)));
    verdigo::script::CommandRegistry registry;
    ScriptRunner runner(registry);
    std::ostringstream echoed;
    verdigo::script::RegisterBuiltinCommands(registry, runner, echoed);
    registry.Register("a", "a", [](const verdigo::script::Command&) {});
    ResetPeakResident();
    for (auto _ : state) {
        const verdigo::script::RunResult result = runner.RunFile(folder.Path(PartName(0)));
        if (!result.ok) state.SkipWithError(result.error.c_str());
    }
    state.counters["peak_resident_MiB"] =
        static_cast<double>(verdigo::host::ReadProcessMemory().peakResidentBytes) / kBytesPerMiB;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(RunShortLines)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The hint after a name no node has, among 1,000 names. Arg: the bytes of every name, the one typed included.
void HintForLongNames(benchmark::State& state)
{
    const std::size_t bytes = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) names.push_back(std::string(bytes - 4, 'n') + std::to_string(1000 + i));
    const std::string typed(bytes, 't');
    for (auto _ : state) benchmark::DoNotOptimize(verdigo::script::NearestName(typed, names));
}
BENCHMARK(HintForLongNames)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);

} // namespace
