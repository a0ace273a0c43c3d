// A run writes only inside the folders it was given, even while another process swaps those folders, or folders
// inside them, for links to a folder elsewhere: the host holds its folders from the start and reaches everything it
// writes from them without following a link.
#include <gtest/gtest.h>

#include <stdio.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "host_child.h"
#include "script_test_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const kLog = "VerdigoTool_debug.log";

std::string Repeated(const std::string& lines, int times)
{
    std::string text;
    for (int k = 0; k < times; ++k) text += lines;
    return text;
}

// What a folder holds, all the way down: each name and, for a file, its bytes (or their count, when there are many).
std::map<std::string, std::string> Contents(const ScriptTestFolder& folder, const std::string& relative)
{
    const std::size_t mostShown = 64;
    std::map<std::string, std::string> contents;
    const fs::path top = folder.Path(relative);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
        const std::string name = entry.path().lexically_relative(top).string();
        const std::string bytes = entry.is_regular_file() ? folder.Read(relative + "/" + name) : "(not a file)";
        contents[name] = bytes.size() <= mostShown ? bytes : std::to_string(bytes.size()) + " bytes";
    }
    return contents;
}

// Exchanges two names over and over (each exchange is one step of the system: either name always holds something)
// until it is stopped, and leaves them as they were.
class NameSwapper {
public:
    NameSwapper(std::string one, std::string other) : one_(std::move(one)), other_(std::move(other))
    {
        thread_ = std::thread([this] {
            while (!stop_) Exchange();
        });
    }
    ~NameSwapper()
    {
        stop_ = true;
        thread_.join();
        if (exchanges_ % 2 != 0) Exchange();
    }

private:
    void Exchange()
    {
        if (renameat2(AT_FDCWD, one_.c_str(), AT_FDCWD, other_.c_str(), RENAME_EXCHANGE) == 0) ++exchanges_;
    }

    std::string one_;
    std::string other_;
    std::atomic<bool> stop_{false};
    long exchanges_ = 0;
    std::thread thread_;
};

// Runs that go while a folder of theirs and a link to `outside` keep changing places. The swapping starts before
// each run, or once the run has begun writing (its script saves started.vsc first): a run that starts while `--out`
// itself is the link has been given that folder.
struct Race {
    const char* name;
    std::string swapped;          // the folder, below the test's folder; the link lies beside it, named "link"
    std::string plantedFolder;    // made inside the folder before the runs, if any
    std::string outsideFile;      // a file of the outside folder that a write through the link would take
    std::string script;
    int runs;
    bool swapsFromTheStart;
};

void PrintTo(const Race& row, std::ostream* out)
{
    *out << row.name;
}

class ConfinedWrites : public ::testing::TestWithParam<Race> {};

TEST_P(ConfinedWrites, NothingLandsOutsideWhileFoldersAreSwappedForLinks)
{
    const Race& row = GetParam();
    ScriptTestFolder folder;
    const std::string script = folder.Write("s.vds", row.script);
    const std::string started = folder.Path("out/started.vsc");
    folder.Write("outside/" + row.outsideFile, "outside");
    const std::map<std::string, std::string> outside = Contents(folder, "outside");
    for (int run = 0; run < row.runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        fs::remove_all(folder.Path("out"));
        fs::create_directories(folder.Path(row.swapped));
        if (!row.plantedFolder.empty()) fs::create_directories(folder.Path(row.plantedFolder));
        const std::string link = (fs::path(folder.Path(row.swapped)).parent_path() / "link").string();
        fs::create_directory_symlink(folder.Path("outside"), link);
        std::unique_ptr<NameSwapper> swapper;
        if (row.swapsFromTheStart) swapper = std::make_unique<NameSwapper>(folder.Path(row.swapped), link);
        HostChild host({"run", script, "--out", folder.Path("out")});
        while (!swapper && host.Running()) {
            if (fs::exists(started)) swapper = std::make_unique<NameSwapper>(folder.Path(row.swapped), link);
        }
        const HostRun ran = host.Wait();
        swapper.reset();
        fs::remove(link);
        EXPECT_EQ(Contents(folder, "outside"), outside) << ran.err;
    }
}

const std::string kStarted = "add-box B\nsave started.vsc\n";

const Race kRaces[] = {
    {"TheDriveTempFolderWhileThePluginRetriesItsLog", "out/drive_c/temp", "out/drive_c/temp/" + std::string(kLog),
     kLog, kStarted + "create-object S\n" + Repeated("select S\nselect\n", 200), 3, false},
    {"TheDriveFolderWhileThePluginRetriesItsLog", "out/drive_c", "out/drive_c/temp/" + std::string(kLog),
     "temp/" + std::string(kLog), kStarted + "create-object S\n" + Repeated("select S\nselect\n", 200), 3, false},
    {"TheDriveFolderWhileShortRunsStart", "out/drive_c", "", "temp/" + std::string(kLog), "add-box B\n", 30, true},
    {"TheDriveTempFolderWhileShortRunsStart", "out/drive_c/temp", "", kLog, "add-box B\n", 30, true},
    {"AFolderAFileIsSavedIn", "out/sub", "", "x.vsc", "add-box B\n" + Repeated("save sub/x.vsc\n", 100), 5, true},
    {"TheOutputFolderItself", "out", "", "x.vsc", kStarted + Repeated("save x.vsc\n", 100), 5, false},
};

INSTANTIATE_TEST_SUITE_P(Races, ConfinedWrites, ::testing::ValuesIn(kRaces),
                         [](const ::testing::TestParamInfo<Race>& info) { return std::string(info.param.name); });

// The folder of a file being saved is moved away, out of the output folder, while the file is written, and maybe
// another folder made in its place: the save fails, nothing of it lands in either folder (the partial file is
// removed where it went), and the older file keeps its bytes.
TEST(ConfinedWrite, AFolderMovedAwayMidSaveFailsTheSaveAndKeepsNothingOfIt)
{
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "another folder in its place" : "nothing in its place");
        ScriptTestFolder folder;
        const std::string script =
            folder.Write("s.vds", "add-terrain T width=2000 length=2000 segments=400 noise-height=40 seed=3\n" +
                                      Repeated("save sub/scene.vsc\n", 20));
        folder.Write("out/sub/scene.vsc", "older");
        HostChild host({"run", script, "--out", folder.Path("out")});
        bool moved = false;
        while (!moved && host.Running()) {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path("out/sub"))) {
                if (entry.path().filename().string()[0] == '.') moved = true;
            }
            if (moved) {
                fs::rename(folder.Path("out/sub"), folder.Path("moved"));
                if (replaced) fs::create_directory(folder.Path("out/sub"));
            }
        }
        ASSERT_TRUE(moved) << "the host ended before a partial file was seen";
        const HostRun run = host.Wait();
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(":2: save: cannot write " + folder.Path("out/sub/scene.vsc") +
                               ": No such file or directory\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(Contents(folder, "moved"), (std::map<std::string, std::string>{{"scene.vsc", "older"}}));
        EXPECT_TRUE(!replaced || fs::is_empty(folder.Path("out/sub")));
    }
}

} // namespace
