// The host's standard streams as the command-line tools keep them: output that never reached its destination fails
// the run with the system's reason, and a descriptor the caller left closed is never taken by a file the run opens.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_child.h"
#include "host_process.h"
#include "script_test_folder.h"

namespace {

// A prefix for RunHostArgs that applies REDIRECTIONS to the host's streams after RunHostArgs's own capture.
std::vector<std::string> WithStreams(const std::string& redirections)
{
    return {"bash", "-c", "exec \"$@\" " + redirections, "_"};
}

// Output cut off at once (help, one large write), at a flush (echo), at the close (the closing line, which info
// and run print without a flush), and on a run that fails for its own reason as well.
TEST(HostStandardOutput, AWriteErrorFailsTheRunWithTheSystemsReason)
{
    ScriptTestFolder folder;
    const std::string echo = folder.Write("echo.vds", "echo hello\n");
    const std::string failing = folder.Write("failing.vds", "echo hello\nexpect-log \"hello\"\n");
    const std::string full = "verdigo-host: cannot write standard output: No space left on device\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"help"}, full},
        {{"info"}, full},
        {{"run", echo, "--out", "out"}, full},
        {{"run", failing, "--out", "out"}, failing + ":2: the log has no line starting with \"hello\"\n" + full},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.args[0]);
        const HostRun run = RunHostArgs(row.args, folder.Path(""), WithStreams(">/dev/full"));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, row.err);
    }
}

// Whatever the host prints goes nowhere when its stream was closed: it never lands in the plug-in's log, which
// would otherwise take the lowest free descriptor, and so an expect-log of a line the host echoed fails.
TEST(HostStandardOutput, AClosedStandardDescriptorIsNeverTakenByThePluginsLog)
{
    ScriptTestFolder folder;
    const std::string echoAndExpect = folder.Write("echo_expect.vds", "echo ECHOED\nexpect-log \"ECHOED\"\n");
    const std::string expectOnly = folder.Write("expect.vds", "expect-log \"ECHOED\"\n");
    const std::string echoOnly = folder.Write("echo.vds", "echo ECHOED\n");
    const struct {
        const char* redirections;
        std::string script;
        int status;
        std::string err;   // what reached the captured stderr, when it stayed open
    } cases[] = {
        {">&-", echoAndExpect, 1, echoAndExpect + ":2: the log has no line starting with \"ECHOED\"\n"},
        {"2>&-", expectOnly, 1, ""},
        {"<&- >&- 2>&-", echoOnly, 0, ""},
    };
    int rowNumber = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.redirections);
        const std::string outName = "out" + std::to_string(++rowNumber);
        const std::string out = folder.Path(outName);
        const HostRun run =
            RunHostArgs({"run", row.script, "--out", out}, folder.Path(""), WithStreams(row.redirections));
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.err, row.err);
        const std::string log = folder.Read(outName + "/drive_c/temp/VerdigoTool_debug.log");
        EXPECT_NE(log.find("DLL_PROCESS_ATTACH"), std::string::npos) << log;
        for (const char* printed : {"ECHOED", "session done", "verdigo-host"}) {
            EXPECT_EQ(log.find(printed), std::string::npos) << log;
        }
    }
}

// Standard output a pipe whose reader has gone (`| head -c 1` once it has its byte): the host ends as the standard
// tools do, by SIGPIPE at the end of the first line that prints, without a message, and the lines after it never
// run. Started with SIGPIPE ignored, it runs to its end and then fails with the system's reason.
TEST(HostStandardOutput, AReaderThatWentAwayEndsTheRunBySigpipe)
{
    const struct {
        bool ignored;
        int status;
        std::string err;
        bool savedAfter;   // whether the line after the printing one ran
    } cases[] = {
        {false, 128 + SIGPIPE, "", false},
        {true, 1, "verdigo-host: cannot write standard output: Broken pipe\n", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.ignored ? "ignored" : "default");
        ScriptTestFolder folder;
        const std::string script = folder.Write("s.vds", "add-box B\nbounds B\nsave after.vsc\n");
        std::filesystem::create_directories(folder.Path("out"));
        HostChildLimits limits;
        limits.outputReaderGone = true;
        if (row.ignored) limits.ignoredSignals = {SIGPIPE};
        HostChild host({"run", script, "--out", folder.Path("out")}, limits);
        const HostRun run = host.Wait();
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.err, row.err);
        EXPECT_EQ(std::filesystem::exists(folder.Path("out/after.vsc")), row.savedAfter);
    }
}

} // namespace
