#include "script/script_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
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
        registry.Register("notes", "notes COUNT", [this](const Command& c) {
            ExpectEqual(static_cast<long long>(notes.size()), c.Int(0, "count"), "note count");
        });
    }

    CommandRegistry registry;
    ScriptRunner runner{registry};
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
        EXPECT_EQ(runner.RunFile(row.path).error, cannot);
        folder.Write("main.vds", "note a\ninclude \"" + row.path + "\"\nnote b\n");
        notes.clear();
        EXPECT_EQ(runner.RunFile(main).error, main + ":2: " + cannot);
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

TEST_F(ScriptRunnerTest, RunnerStartsAfreshAfterAFailure)
{
    const ScriptTestFolder folder;
    const std::string failing = folder.Write("failing.vds", "include inner.vds\n");
    folder.Write("inner.vds", "fail deep\n");
    ASSERT_FALSE(runner.RunFile(failing).ok);
    const RunResult second = runner.RunString("fail shallow", "t.vds");
    EXPECT_EQ(second.error, "t.vds:1: shallow");   // no include trail left over
}

TEST_F(ScriptRunnerTest, IncludeOutsideARunIsAHostMistake)
{
    const Command site{"include", {"x.vds"}, {}, "t.vds", 1};
    EXPECT_THROW(runner.Include(site, "x.vds"), std::logic_error);
}

} // namespace
