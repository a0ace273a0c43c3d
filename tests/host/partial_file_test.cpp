// The partial file a write goes to before it takes its target's name: its hidden name of its own, the permissions
// of any new file, and names that are taken (by a planted link above all) never opened.
#include "io/partial_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <string>

#include "io/file_write.h"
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

} // namespace
} // namespace verdigo::host
