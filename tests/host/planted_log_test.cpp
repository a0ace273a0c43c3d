// The plug-in's log lies in the run's output folder, where anything may have been planted under its name: the run
// writes nothing through it, never waits on it, reads it only as a regular file, and says why it could not be opened.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "host_process.h"
#include "script_test_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const kLogBelowOut = "/drive_c/temp/VerdigoTool_debug.log";
// A run that waits on the log fails its row in this time instead of stalling the suite.
const char* const kTimeLimit = "timeout -k 2 30";

// An output folder under `base` whose log path, of 4096 bytes before its terminating zero, is one byte past what
// PATH_MAX allows, while the output folder and the log's own folder are well within it.
std::string OutputFolderWhoseLogPassesPathMax(const std::string& base)
{
    const size_t pathMax = 4096;
    const size_t outBytes = pathMax - std::string(kLogBelowOut).size();
    std::string out = base;
    while (out.size() < outBytes) out += "/" + std::string(std::min<size_t>(200, outBytes - out.size() - 1), 'd');
    return out;
}

// Leaves a Unix socket at `path`, which open() refuses outright.
void BindSocket(const std::string& path)
{
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << path;
    close(socketFd);
}

TEST(PlantedPluginLog, IsNeitherFollowedNorWaitedOnAndSaysWhyItCouldNotBeOpened)
{
    ScriptTestFolder folder;
    const std::string victim = folder.Write("victim.txt", "victim\n");
    const std::string script =
        folder.Write("log.vds", "create-object S\nsummary\nexpect-log \"<<< VerdigoToolObject::CTOR done\"\n");
    const struct {
        const char* planted;
        std::string out;
        std::function<void(const std::string& log)> plant;
        const char* reason;
    } cases[] = {
        {"a link to a file outside", folder.Path("link"), [&](const std::string& log) { fs::create_symlink(victim, log); },
         "it is a symbolic link"},
        {"a hard link to a file outside", folder.Path("hard"),
         [&](const std::string& log) { fs::create_hard_link(victim, log); }, "it has another name (a hard link)"},
        {"a link to /dev/zero", folder.Path("zero"), [](const std::string& log) { fs::create_symlink("/dev/zero", log); },
         "it is a symbolic link"},
        {"a pipe", folder.Path("pipe"), [](const std::string& log) { mkfifo(log.c_str(), 0600); },
         "it is not a regular file"},
        {"a socket", folder.Path("socket"), [](const std::string& log) { BindSocket(log); }, "it is not a regular file"},
        {"a folder", folder.Path("folder"), [](const std::string& log) { fs::create_directory(log); }, "it is a folder"},
        {"nothing, but the path passes PATH_MAX", OutputFolderWhoseLogPassesPathMax(folder.Path("long")), nullptr,
         "File name too long"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.planted);
        const std::string log = row.out + kLogBelowOut;
        if (row.plant) {
            fs::create_directories(fs::path(log).parent_path());
            row.plant(log);
        }
        const HostRun run = RunHostArgs({"run", script, "--out", row.out}, folder.Path(""), Words(kTimeLimit));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, script + ":3: the plug-in's log could not be opened: " + log + ": " + row.reason + "\n");
        const std::string listed = "  " + log + "  (diagnostic log, could not be opened: " + row.reason + ")\n";
        EXPECT_NE(run.out.find(listed), std::string::npos) << run.out;
    }
    EXPECT_EQ(folder.Read("victim.txt"), "victim\n");
}

} // namespace
