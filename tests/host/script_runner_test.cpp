#include "script/script_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/builtin_commands.h"
#include "script/expect.h"
#include "script/script_error.h"
#include "script_test_folder.h"

using namespace verdigo::script;

namespace {

// A registry with the built-in commands and a few that record or fail on demand.
class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest()
    {
        RegisterBuiltinCommands(registry, runner, echoed);
        registry.Register("note", "note TEXT", [this](const Command& c) { notes.push_back(c.Text(0)); });
        registry.Register("fail", "fail REASON", [](const Command& c) { throw ScriptError(c.Text(0)); });
        registry.Register("boom", "boom", [](const Command&) { throw std::runtime_error("boom went off"); });
        registry.Register("odd", "odd", [](const Command&) { throw 42; });
        registry.Register("hog", "hog", [](const Command&) { throw std::bad_alloc(); });
        registry.Register("notes", "notes COUNT", [this](const Command& c) {
            ExpectEqual(static_cast<long long>(notes.size()), c.Int(0, "count"), "note count");
        });
        // The test's clock moves on only here, by after= nanoseconds, then by every= before each of COUNT steps.
        registry.Register("steps", "steps COUNT [after=NS] [every=NS]", [this](const Command& c) {
            const int count = c.Int(0, "count");
            now += std::chrono::nanoseconds(c.NamedInt("after", 0));
            for (int done = 1; done <= count; ++done) {
                now += std::chrono::nanoseconds(c.NamedInt("every", 0));
                ReportLineSteps(static_cast<std::size_t>(done), static_cast<std::size_t>(count));
            }
        });
    }

    CommandRegistry registry;
    LineProgress::TimePoint now;
    ScriptRunner runner{registry, [this] { return now; }};
    std::ostringstream echoed;
    std::vector<std::string> notes;
};

TEST_F(ScriptRunnerTest, RunsEveryCommandInOrder)
{
    const RunResult result = runner.RunString("note a\n# comment\n\nnote b\nnotes 2\n", "t.vds");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(notes, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ScriptRunnerTest, StopsAtTheFailingLineAndSaysWhere)
{
    const struct {
        const char* script;
        const char* error;
        std::vector<std::string> notesRun;
    } cases[] = {
        {"note a\nfail broken\nnote c", "t.vds:2: broken", {"a"}},
        // Every line is parsed and every command name looked up before the first line runs.
        {"note a\n\n# c\nnoet x\nnote d", "t.vds:4: unknown command noet (nearest known: note)", {}},
        {"note a\nnotes 3", "t.vds:2: expected note count = 3, got 1", {"a"}},
        {"note a\nnotes many", R"(t.vds:2: notes: argument 1 (count): expected an integer, got "many")", {"a"}},
        {"boom", "t.vds:1: boom went off", {}},
        {"odd", "t.vds:1: odd: failed with an exception of unknown type", {}},
        {"note a\nhog", "t.vds:2: hog: out of memory", {"a"}},
        {"echo x=1", "t.vds:1: echo: unknown argument x= (takes no named arguments)", {}},
        {"note", "t.vds:1: note: missing argument 1", {}},
        {"note a\nnote \"open", "t.vds:2: unterminated string starting at column 6", {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.script);
        notes.clear();
        const RunResult result = runner.RunString(row.script, "t.vds");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, row.error);
        EXPECT_EQ(notes, row.notesRun);
    }
}

// A line that runs two seconds or more prints the steps it reports, on the error stream alone; a quicker line, and
// the time lines before it took, print nothing.
TEST_F(ScriptRunnerTest, LongLinesShowTheirStepsOnTheErrorStream)
{
    const ScriptTestFolder folder;
    const std::string inner = folder.Write("inner.vds", "note a\nsteps 1 after=2000000000\n");
    const struct {
        std::string script;
        std::string progress;
    } cases[] = {
        {"steps 2 after=1999999999", ""},
        {"steps 2 after=2000000000", "t.vds:1 steps: 1/2\nt.vds:1 steps: 2/2\n"},
        {"note a\nsteps 2 after=2000000001", "t.vds:2 steps: 1/2\nt.vds:2 steps: 2/2\n"},
        {"steps 1 after=2100000000\nsteps 1", "t.vds:1 steps: 1/1\n"},
        // At most one line a quarter second, and the last always.
        {"steps 3 after=2000000000 every=249999999", "t.vds:1 steps: 1/3\nt.vds:1 steps: 3/3\n"},
        {"steps 3 after=2000000000 every=250000000", "t.vds:1 steps: 1/3\nt.vds:1 steps: 2/3\nt.vds:1 steps: 3/3\n"},
        {"steps 2 every=1000000000", "t.vds:1 steps: 2/2\n"},
        {"include \"" + inner + "\"", inner + ":2 steps: 1/1\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.script);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const RunResult result = runner.RunString(row.script, "t.vds");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(err, row.progress);
    }
    // Outside a line, steps go nowhere.
    testing::internal::CaptureStderr();
    now += std::chrono::hours(1);
    ReportLineSteps(1, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ScriptRunnerTest, UnknownCommandWithoutAnyRegistryNamesNoSuggestion)
{
    const CommandRegistry empty;
    ScriptRunner bare(empty);
    EXPECT_EQ(bare.RunString("echo hi", "t.vds").error, "t.vds:1: unknown command echo");
}

TEST_F(ScriptRunnerTest, EchoPrintsItsArgumentsOnOneLine)
{
    ASSERT_TRUE(runner.RunString("echo hello   \"big world\"\necho", "t.vds").ok);
    EXPECT_EQ(echoed.str(), "hello big world\n\n");
}

TEST_F(ScriptRunnerTest, IncludesResolveBesideTheIncludingFile)
{
    const ScriptTestFolder folder;
    const std::string main = folder.Write("main.vds", "note main\ninclude sub/part.vds\nnote after\n");
    folder.Write("sub/part.vds", "note part\ninclude \"../leaf.vds\"\n");
    folder.Write("leaf.vds", "note leaf\n");
    const RunResult result = runner.RunFile(main);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(notes, (std::vector<std::string>{"main", "part", "leaf", "after"}));
}

TEST_F(ScriptRunnerTest, ErrorInAnIncludedFileNamesItAndEveryIncludeSite)
{
    const ScriptTestFolder folder;
    const std::string main = folder.Write("main.vds", "note main\ninclude sub/part.vds\nnote after\n");
    const std::string part = folder.Write("sub/part.vds", "# part\ninclude leaf.vds\n");
    const std::string leaf = folder.Write("sub/leaf.vds", "note leaf\nfail broken\n");
    const RunResult result = runner.RunFile(main);
    EXPECT_EQ(result.error, leaf + ":2: broken\n  included from " + part + ":2\n  included from " + main + ":2");
    EXPECT_EQ(notes, (std::vector<std::string>{"main", "leaf"}));
}

TEST_F(ScriptRunnerTest, SyntaxErrorInAnIncludedFileNamesItsLine)
{
    const ScriptTestFolder folder;
    const std::string main = folder.Write("main.vds", "note main\ninclude part.vds\n");
    const std::string part = folder.Write("part.vds", "note a\nnote \"open\n");
    EXPECT_EQ(runner.RunFile(main).error,
              part + ":2: unterminated string starting at column 6\n  included from " + main + ":2");
    EXPECT_TRUE(notes.empty());
}

// Included files are read and their command names looked up before the first line of the run; an include line
// that the include command would refuse is left to fail when it runs.
TEST_F(ScriptRunnerTest, IncludedFilesAreCheckedBeforeAnythingRuns)
{
    const ScriptTestFolder folder;
    const std::string inner = folder.Write("sub/inner.vds", "note inner\nnoet typo\n");
    folder.Write("sub/part.vds", "note part\ninclude inner.vds\n");
    const std::string part = folder.Path("sub/part.vds");
    const struct {
        const char* script;
        std::string error;
        std::vector<std::string> notesRun;
    } cases[] = {
        {"note a\ninclude sub/part.vds\nnote b",
         inner + ":2: unknown command noet (nearest known: note)\n  included from " + part + ":2\n  included from " +
             folder.Path("main.vds") + ":2",
         {}},
        {"note a\ninclude sub/absent.vds",
         "main.vds:2: cannot read script " + folder.Path("sub/absent.vds") + ": No such file or directory", {}},
        {"note a\ninclude sub/absent.vds b", "main.vds:2: include: takes 1 argument, got 2", {"a"}},
        {"note a\ninclude sub/absent.vds x=1", "main.vds:2: include: unknown argument x= (takes no named arguments)",
         {"a"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.script);
        notes.clear();
        const std::string main = folder.Write("main.vds", row.script);
        std::string error = runner.RunFile(main).error;
        // Messages about the main script name it by the path it was run with.
        if (error.rfind(main, 0) == 0) error = "main.vds" + error.substr(main.size());
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(notes, row.notesRun);
    }
}

// A script that cannot be read fails the run with its path and the reason, whether it is the one run or one
// included (then before any line runs); a device or an oversized file is refused before anything of it is read.
TEST_F(ScriptRunnerTest, UnreadableScriptsFailWithPathAndReason)
{
    const ScriptTestFolder folder;
    folder.Write("folder/inside.vds", "note inside\n");
    const std::string oversized = folder.Write("oversized.vds", "");
    std::filesystem::resize_file(oversized, ScriptRunner::kMaxScriptBytes + 1);   // sparse: nothing is written
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder.Path("absent.vds"), "No such file or directory"},
        {folder.Path("folder"), "it is a folder"},
        {"/dev/zero", "it is not a regular file"},
        {oversized, "it holds more than 16 MiB"},
    };
    const std::string main = folder.Write("main.vds", "");
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        const std::string cannot = "cannot read script " + row.path + ": " + row.reason;
        const RunResult unread = runner.RunFile(row.path);
        EXPECT_EQ(unread.error, cannot);
        EXPECT_TRUE(unread.unread);
        folder.Write("main.vds", "note a\ninclude \"" + row.path + "\"\nnote b\n");
        notes.clear();
        const RunResult included = runner.RunFile(main);
        EXPECT_EQ(included.error, main + ":2: " + cannot);
        EXPECT_FALSE(included.unread);
        EXPECT_TRUE(notes.empty());
    }
}

TEST_F(ScriptRunnerTest, IncludeDepthIsBounded)
{
    const ScriptTestFolder folder;
    const std::string self = folder.Write("self.vds", "note again\ninclude self.vds\n");
    const RunResult result = runner.RunFile(self);
    const std::string site = "\n  included from " + self + ":2";
    std::string trail;
    for (int i = 0; i < ScriptRunner::kMaxIncludeDepth; ++i) trail += site;
    EXPECT_EQ(result.error, self + ":2: includes nested deeper than 16 files (does a file include itself?)" + trail);
    EXPECT_TRUE(notes.empty());
}

// A file checked at one depth is checked again where it lies deeper, so that the chain below it cannot pass the
// limit unnoticed until it runs.
TEST_F(ScriptRunnerTest, AFileIncludedAgainDeeperIsCheckedAgain)
{
    const ScriptTestFolder folder;
    const int kChain = ScriptRunner::kMaxIncludeDepth - 1;   // d1 ... d15: fits once below the main script
    for (int i = 1; i < kChain; ++i)
        folder.Write("d" + std::to_string(i) + ".vds", "include d" + std::to_string(i + 1) + ".vds\n");
    folder.Write("d" + std::to_string(kChain) + ".vds", "note deepest\n");
    folder.Write("one-deeper.vds", "include d1.vds\n");
    folder.Write("two-deeper.vds", "include one-deeper.vds\n");
    const struct {
        const char* script;
        bool ok;
    } cases[] = {
        {"include d1.vds\ninclude one-deeper.vds\n", true},   // 16 files deep at most
        {"include d1.vds\ninclude two-deeper.vds\n", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.script);
        notes.clear();
        const RunResult result = runner.RunFile(folder.Write("main.vds", row.script));
        EXPECT_EQ(result.ok, row.ok) << result.error;
        EXPECT_EQ(result.error.rfind(folder.Path("d14.vds") + ":1: includes nested deeper than 16 files", 0),
                  row.ok ? std::string::npos : 0u)
            << result.error;
        EXPECT_EQ(notes.size(), row.ok ? 2u : 0u);
    }
}

// Each include line counts once for every time its file is included; past the limit the run fails before any line.
TEST_F(ScriptRunnerTest, IncludeLinesARunCarriesOutAreBounded)
{
    const ScriptTestFolder folder;
    folder.Write("leaf.vds", "note leaf\n");
    folder.Write("pair.vds", "include leaf.vds\ninclude leaf.vds\n");   // three include lines each time
    const int limit = ScriptRunner::kMaxIncludesPerRun;
    const struct {
        const char* file;
        std::size_t notesEach;
        int times;   // include lines in the main script; the last one fails when the run is refused
        bool ok;
    } cases[] = {
        {"leaf.vds", 1, limit, true},
        {"leaf.vds", 1, limit + 1, false},
        {"pair.vds", 2, limit / 3, true},
        {"pair.vds", 2, limit / 3 + 1, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.file) + " " + std::to_string(row.times));
        std::string script;
        for (int i = 0; i < row.times; ++i) script += "include " + std::string(row.file) + "\n";
        const std::string main = folder.Write("main.vds", script);
        notes.clear();
        const RunResult result = runner.RunFile(main);
        EXPECT_EQ(result.error, row.ok ? "" : main + ":" + std::to_string(row.times) +
                  ": the run would carry out more than 10000 include lines (counting each time a file is included)");
        EXPECT_EQ(notes.size(), row.ok ? row.notesEach * row.times : 0u);
    }
}

// The script and the distinct files it includes hold at most 64 MiB together: a file included twice counts once.
TEST_F(ScriptRunnerTest, TheFilesOfARunAreBoundedTogether)
{
    const ScriptTestFolder folder;
    const std::string script = "include a.vds\ninclude b.vds\ninclude c.vds\ninclude d.vds\ninclude a.vds\n";
    const auto comment = [](std::uintmax_t bytes) { return "#" + std::string(bytes - 1, 'x'); };
    for (const char* name : {"a.vds", "b.vds", "c.vds"}) folder.Write(name, comment(ScriptRunner::kMaxScriptBytes));
    const std::string main = folder.Write("main.vds", script);
    const std::uintmax_t room = ScriptRunner::kMaxRunScriptBytes - 3 * ScriptRunner::kMaxScriptBytes - script.size();
    for (const std::uintmax_t last : {room, room + 1}) {
        SCOPED_TRACE(last);
        folder.Write("d.vds", comment(last));
        const RunResult result = runner.RunFile(main);
        EXPECT_EQ(result.error,
                  last == room ? "" : main + ":4: the script and the files it includes hold more than 64 MiB together");
    }
}

// Each file is read once, before the first line runs: what runs is what was checked, however often it is included.
TEST_F(ScriptRunnerTest, AFileIsReadOncePerRun)
{
    const ScriptTestFolder folder;
    folder.Write("leaf.vds", "note checked\n");
    registry.Register("rewrite", "rewrite", [&](const Command&) { folder.Write("leaf.vds", "note rewritten\n"); });
    const std::string main = folder.Write("main.vds", "include leaf.vds\nrewrite\ninclude leaf.vds\n");
    const RunResult result = runner.RunFile(main);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(notes, (std::vector<std::string>{"checked", "checked"}));
    notes.clear();
    EXPECT_TRUE(runner.RunFile(main).ok);   // the next run reads it afresh
    EXPECT_EQ(notes.front(), "rewritten");
}

TEST_F(ScriptRunnerTest, RunnerStartsAfreshAfterAFailure)
{
    const ScriptTestFolder folder;
    const std::string failing = folder.Write("failing.vds", "include inner.vds\n");
    folder.Write("inner.vds", "fail deep\n");
    ASSERT_FALSE(runner.RunFile(failing).ok);
    const RunResult second = runner.RunString("fail shallow", "t.vds");
    EXPECT_EQ(second.error, "t.vds:1: shallow");   // no include trail left over
}

// Work that commands leave pending is finished before the next command and once the run ends, however it ends.
TEST_F(ScriptRunnerTest, StepsRunBeforeEachCommandAndAfterEveryRun)
{
    std::vector<std::string> events;
    runner.BeforeEachCommand([&events](const Command& c) { events.push_back("before " + c.name); });
    runner.AfterTheRun([&events] { events.push_back("after the run"); });
    runner.AtTheEnd([&events] { events.push_back("end checks"); });
    registry.Register("mark", "mark", [&events](const Command&) { events.push_back("mark"); });
    const ScriptTestFolder folder;
    folder.Write("inner.vds", "mark\n");
    const struct {
        std::string script;   // run from a file; empty: a file that does not exist
        std::vector<std::string> events;
    } cases[] = {
        {"mark\nmark", {"before mark", "mark", "before mark", "mark", "after the run", "end checks"}},
        {"include inner.vds\nmark",
         {"before include", "before mark", "mark", "before mark", "mark", "after the run", "end checks"}},
        {"mark\nfail broken\nmark", {"before mark", "mark", "before fail", "after the run"}},
        {"mark\nnoet", {"after the run"}},
        {"", {"after the run"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.script);
        events.clear();
        runner.RunFile(row.script.empty() ? folder.Path("missing.vds") : folder.Write("main.vds", row.script));
        EXPECT_EQ(events, row.events);
    }
}

// Pending work that fails once the lines have run fails a run that went well, and the runner takes the next run;
// a run that failed already keeps its own failure.
TEST_F(ScriptRunnerTest, PendingWorkThatFailsAfterTheRunFailsItAndTheNextRunGoesOn)
{
    bool pendingFails = true;
    runner.AfterTheRun([&pendingFails] {
        if (pendingFails) throw std::runtime_error("out of memory");
    });
    registry.Register("mark", "mark", [](const Command&) {});
    const struct {
        std::string script;
        bool pendingFails;
        RunResult expected;
    } cases[] = {
        {"mark", true, {false, "out of memory", true}},
        {"mark\nfail broken", true, {false, "t.vds:2: broken", false}},
        {"mark", false, {true, "", false}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.script);
        pendingFails = row.pendingFails;
        const RunResult result = runner.RunString(row.script, "t.vds");
        EXPECT_EQ(result.ok, row.expected.ok);
        EXPECT_EQ(result.error, row.expected.error);
        EXPECT_EQ(result.unread, row.expected.unread);
    }
}

TEST_F(ScriptRunnerTest, IncludeOutsideARunIsAHostMistake)
{
    const Command site{"include", {"x.vds"}, {}, "t.vds", 1};
    EXPECT_THROW(runner.Include(site, "x.vds"), std::logic_error);
}

} // namespace
