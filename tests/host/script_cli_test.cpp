#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/session_folders.h"
#include "host_process.h"
#include "script_test_folder.h"

using namespace verdigo::cli;

namespace {

constexpr const char* kExeDir = "/opt/verdigo/bin";
constexpr const char* kDefaultModule = "/opt/verdigo/bin/VerdigoTool.dlo";

TEST(HostCommandLine, FillsOptionsAndDefaults)
{
    const std::string demo = BundledDemoScript();
    const struct {
        std::vector<std::string> args;
        Mode mode;
        SessionOptions expected;
    } cases[] = {
        {{"help"}, Mode::Help, {"", "out/session", "out/session/drive_c", kDefaultModule}},
        {{"--help"}, Mode::Help, {"", "out/session", "out/session/drive_c", kDefaultModule}},
        {{"-h"}, Mode::Help, {"", "out/session", "out/session/drive_c", kDefaultModule}},
        {{"info"}, Mode::Info, {"", "out/session", "out/session/drive_c", kDefaultModule}},
        {{"info", "--module", "m.dlo"}, Mode::Info, {"", "out/session", "out/session/drive_c", "m.dlo"}},
        {{"run", "s.vds"}, Mode::Run, {"s.vds", "out/session", "out/session/drive_c", kDefaultModule}},
        {{"run", "--out", "o", "s.vds"}, Mode::Run, {"s.vds", "o", "o/drive_c", kDefaultModule}},
        {{"run", "s.vds", "--out", "o", "--drive-c", "c", "--module", "m"}, Mode::Run, {"s.vds", "o", "c", "m"}},
        {{"demo"}, Mode::Demo, {demo, "out/demo", "out/demo/drive_c", kDefaultModule}},
        {{"demo", "--script", "x.vds", "--out", "d"}, Mode::Demo, {"x.vds", "d", "d/drive_c", kDefaultModule}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.args.front() + " ... " + row.args.back());
        const CliRequest request = ParseCommandLine(row.args, kExeDir);
        EXPECT_EQ(request.mode, row.mode);
        EXPECT_EQ(request.session.scriptPath, row.expected.scriptPath);
        EXPECT_EQ(request.session.outDir, row.expected.outDir);
        EXPECT_EQ(request.session.driveCDir, row.expected.driveCDir);
        EXPECT_EQ(request.session.modulePath, row.expected.modulePath);
    }
    EXPECT_EQ(std::filesystem::path(demo).filename(), "demo.vds");
    EXPECT_EQ(std::filesystem::path(demo).parent_path().filename(), "examples");
}

TEST(HostCommandLine, BadUsageSaysWhatIsWrong)
{
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{}, "no command given"},
        {{"paint"}, "unknown command paint"},
        {{"--version"}, "unknown command --version"},
        {{"--help", "run"}, "unexpected argument run"},
        {{"run"}, "run needs a script"},
        {{"run", "a", "b"}, "unexpected argument b"},
        {{"help", "x"}, "unexpected argument x"},
        {{"run", "a", "--script", "x"}, "unknown option --script for run"},
        {{"info", "--out", "o"}, "unknown option --out for info"},
        {{"run", "a", "--out"}, "option --out needs a value"},
        {{"run", "a", "--out", "x", "--out", "y"}, "option --out given twice"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.reason);
        try {
            ParseCommandLine(row.args, kExeDir);
            ADD_FAILURE() << "no error";
        } catch (const UsageError& error) {
            EXPECT_EQ(std::string(error.what()), row.reason);
        }
    }
}

TEST(HostCommandLine, HelpPrintsTheUsageAndSucceeds)
{
    for (const char* option : {"help", "--help", "-h"}) {
        SCOPED_TRACE(option);
        const ScriptTestFolder folder;
        const HostRun run = RunHost(option, folder.Path(""));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind("usage:\n", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("\n  echo TEXT...\n"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
    const ScriptTestFolder folder;
    const HostRun run = RunHost("--hlep", folder.Path(""));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("verdigo-host: unknown command --hlep\nusage:\n", 0), 0u) << run.err;
}

TEST(HostCommandLine, SessionFoldersIncludeTheDebugLogFolder)
{
    const ScriptTestFolder folder;
    SessionOptions options;
    options.outDir = folder.Path("out/demo");
    options.driveCDir = folder.Path("out/demo/drive_c");
    PrepareSessionFolders(options);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("out/demo/drive_c/temp")));
}

} // namespace
