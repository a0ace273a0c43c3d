// The partial file a write goes to before it takes its target's name: its hidden name of its own, the permissions
// of any new file, and names that are taken (by a planted link above all) never opened.
#include "io/partial_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "io/file_write.h"
#include "io/interrupt_cleanup.h"
#include "script_test_folder.h"

namespace verdigo::host {
namespace {

namespace fs = std::filesystem;

void WriteAndCommit(PartialFile& partial, const std::string& text)
{
    ASSERT_EQ(write(partial.Descriptor(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    partial.Commit();
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// `.NAME.RANDOM.partial` beside the target, NAME cut from its end to keep the whole within 255 bytes.
TEST(PartialFile, ItsNameIsHiddenBesideTheTargetAndItsOwn)
{
    const ScriptTestFolder folder;
    const struct {
        std::string target;
        std::string kept;   // of the target's name in the partial file's
    } cases[] = {
        {"scene.vsc", "scene.vsc"},
        {std::string(233, 'n'), std::string(233, 'n')},   // the longest name kept whole
        {std::string(234, 'n'), std::string(233, 'n')},
        {std::string(255, 'n'), std::string(233, 'n')},   // the longest name a file can have
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.target.size());
        const std::string target = folder.Path(row.target);
        PartialFile partial(target);
        const PartialFile other(target);
        const fs::path path(partial.Path());
        EXPECT_EQ(path.parent_path(), fs::path(target).parent_path());
        EXPECT_TRUE(std::regex_match(path.filename().string(),
                                     std::regex("\\." + row.kept + "\\.[0-9a-z]{12}\\.partial")))
            << path.filename();
        EXPECT_NE(partial.Path(), other.Path());
        struct stat info {};
        ASSERT_EQ(stat(partial.Path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, NewFileMode());
        WriteAndCommit(partial, "whole");
        EXPECT_EQ(folder.Read(row.target), "whole");
        EXPECT_FALSE(fs::exists(path));
    }
}

// What a name holds: a link and where it leads, a file and its bytes, or a folder.
std::string Holding(const ScriptTestFolder& folder, const std::string& name)
{
    const std::string path = folder.Path(name);
    const fs::file_status status = fs::symlink_status(path);
    if (fs::is_symlink(status)) return "link to " + fs::read_symlink(path).string();
    if (fs::is_regular_file(status)) return "file " + folder.Read(name);
    return fs::is_directory(status) ? "folder" : "nothing";
}

// Whatever holds a name that is drawn (a link to a file outside, a link to nothing, a file, a folder) stays as it
// was: the next name is drawn, and the write goes there and then to the target.
TEST(PartialFile, ATakenNameIsNeverOpened)
{
    const struct {
        const char* what;
        std::function<void(const std::string& at, const ScriptTestFolder& folder)> plant;
    } cases[] = {
        {"a link to a file outside",
         [](const std::string& at, const ScriptTestFolder& folder) { fs::create_symlink(folder.Path("victim"), at); }},
        {"a link to nothing",
         [](const std::string& at, const ScriptTestFolder& folder) { fs::create_symlink(folder.Path("created"), at); }},
        {"a file", [](const std::string& at, const ScriptTestFolder&) { std::ofstream(at) << "planted"; }},
        {"a folder", [](const std::string& at, const ScriptTestFolder&) { fs::create_directory(at); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const ScriptTestFolder folder;
        folder.Write("victim", "victim");
        fs::create_directory(folder.Path("out"));
        const std::string taken = "out/.m.obj.takentakenta.partial";
        row.plant(folder.Path(taken), folder);
        const std::string held = Holding(folder, taken);
        int draws = 0;
        PartialFile partial(folder.Path("out/m.obj"), [&] { return ++draws == 1 ? "takentakenta" : "freefreefree"; });
        EXPECT_EQ(partial.Path(), folder.Path("out/.m.obj.freefreefree.partial"));
        WriteAndCommit(partial, "mesh");
        EXPECT_EQ(Holding(folder, "out/m.obj"), "file mesh");
        EXPECT_EQ(Holding(folder, taken), held);
        EXPECT_EQ(folder.Read("victim"), "victim");
        EXPECT_FALSE(fs::exists(folder.Path("created")));
    }
}

// Names are drawn again while they are taken, up to the limit; past it the write fails with the system's reason.
TEST(PartialFile, TakenNamesAreDrawnAgainUpToTheLimit)
{
    const struct {
        int taken;   // draws that give the taken name before a free one
        bool fails;
    } cases[] = {
        {kPartialNameTries - 1, false},
        {kPartialNameTries, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.taken);
        const ScriptTestFolder folder;
        const std::string target = folder.Path("m.obj");
        folder.Write(".m.obj.takentakenta.partial", "planted");
        int draws = 0;
        std::string error;
        try {
            PartialFile partial(target, [&] { return ++draws <= row.taken ? "takentakenta" : "freefreefree"; });
            WriteAndCommit(partial, "mesh");
        } catch (const FileWriteError& thrown) {
            error = thrown.what();
        }
        EXPECT_EQ(error, row.fails ? "cannot write " + target + ": File exists" : "");
        EXPECT_EQ(fs::exists(target), error.empty());
        EXPECT_EQ(folder.Read(".m.obj.takentakenta.partial"), "planted");
    }
}

// Files written at once are each removed by an interrupt, whatever order they go in; once all are gone the signal
// takes its course again. Each row runs in a child, which SIGTERM must end (a handler that kept itself as what to
// put back raised the signal again and again, and only the child's alarm ended it).
TEST(RemovedOnInterrupt, FilesWrittenAtOnceAreEachRemovedAndTheSignalTakesItsCourse)
{
    const struct {
        const char* name;
        std::vector<int> goneBeforeTheSignal; // indices of the two files, in the order they go
    } cases[] = {
        {"both there", {}},
        {"the first gone", {0}},
        {"both gone, in the order they came", {0, 1}},
        {"both gone, the last first", {1, 0}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const ScriptTestFolder folder;
        const std::string paths[2] = {folder.Write("a.partial", "a"), folder.Write("b.partial", "b")};
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(10);
            std::unique_ptr<RemovedOnInterrupt> watched[2] = {
                std::make_unique<RemovedOnInterrupt>(AT_FDCWD, paths[0].c_str()),
                std::make_unique<RemovedOnInterrupt>(AT_FDCWD, paths[1].c_str())};
            for (const int gone : row.goneBeforeTheSignal) watched[gone].reset();
            raise(SIGTERM);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        for (int k = 0; k < 2; ++k) {
            const bool watchedAtTheSignal = std::find(row.goneBeforeTheSignal.begin(), row.goneBeforeTheSignal.end(),
                                                      k) == row.goneBeforeTheSignal.end();
            EXPECT_EQ(fs::exists(paths[k]), !watchedAtTheSignal) << paths[k];
        }
    }
}

// A partial file that no interrupt could remove is not made: the write fails and leaves nothing behind.
TEST(PartialFile, MoreFilesAtOnceThanAnInterruptCanRemoveFailTheWrite)
{
    for (const int othersWatched : {kMostFilesRemovedOnInterrupt - 1, kMostFilesRemovedOnInterrupt}) {
        SCOPED_TRACE(othersWatched);
        const ScriptTestFolder folder;
        const std::string other = folder.Path("other");
        std::vector<std::unique_ptr<RemovedOnInterrupt>> others;
        for (int k = 0; k < othersWatched; ++k) {
            others.push_back(std::make_unique<RemovedOnInterrupt>(AT_FDCWD, other.c_str()));
        }
        const bool fits = othersWatched < kMostFilesRemovedOnInterrupt;
        try {
            PartialFile partial(folder.Path("m.obj"), [] { return "freefreefree"; });
            EXPECT_TRUE(fits);
        } catch (const std::length_error&) {
            EXPECT_FALSE(fits);
        }
        EXPECT_FALSE(fs::exists(folder.Path(".m.obj.freefreefree.partial")));
    }
}

} // namespace
} // namespace verdigo::host
