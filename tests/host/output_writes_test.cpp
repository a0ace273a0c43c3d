// Every command that writes a file, played by the real host in a child process. A write cut short (by a file-size
// limit, a missing folder) fails the line with the system's reason and leaves the older file byte for byte and no
// partial file; a file written over an older one keeps its permissions; links planted in the output folder lead
// nowhere; two hosts writing one file each leave it whole; an interrupt during a save leaves no partial file and ends
// the host with the signal's status.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host_child.h"
#include "script_test_folder.h"

namespace {

namespace fs = std::filesystem;

// The hidden names in a folder: a partial file, or a link planted there.
std::set<std::string> HiddenNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.') names.insert(name);
    }
    return names;
}

// The name a file is written under until it is complete, as LANGUAGE.md states it.
std::regex PartialNameOf(const std::string& target)
{
    return std::regex("\\." + std::regex_replace(target, std::regex("\\."), "\\.") + "\\.[0-9a-z]{12}\\.partial");
}

// The error stream without the render's progress lines ("render: 1/1").
std::string WithoutProgress(const std::string& err)
{
    static const std::regex progress("render: [0-9]+/[0-9]+");
    std::istringstream lines(err);
    std::string rest;
    for (std::string line; std::getline(lines, line);) {
        if (!std::regex_match(line, progress)) rest += line + "\n";
    }
    return rest;
}

// The hidden names in a folder as soon as one is the partial file of `target`, or none once the host has ended
// without leaving one.
std::set<std::string> PartialFilesOnceSeen(const HostChild& host, const std::string& folder, const std::string& target)
{
    const std::regex partialOfTarget = PartialNameOf(target);
    while (host.Running()) {
        const std::set<std::string> names = HiddenNames(folder);
        for (const std::string& name : names) {
            if (std::regex_match(name, partialOfTarget)) return names;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

// Saves of a scene large enough that a signal sent once a partial file is seen finds one of them under way.
std::string ManySaves()
{
    std::string script = "add-terrain T width=2000 length=2000 segments=300 noise-height=40 seed=3\n";
    for (int k = 0; k < 30; ++k) script += "save scene.vsc\n";
    return script;
}

// Small outputs, which the writers hand to the system only when they flush.
const std::string kBox = "add-box B\n";
const std::string kOneInstance = "create-object S\nadd-box B\nadd-source S B\nadd-instance S 0 1,2,3\n";
const std::string kSmallViewport = "viewport V width=16 height=16\n";
// Large outputs, of hundreds of kilobytes each: a rugged terrain of 80000 triangles seen whole in a large viewport,
// and a scatter object with a Shift line of some 3000 instances, painted through the rollup.
const std::string kTerrain = "add-terrain T width=2000 length=2000 segments=200 noise-height=40 noise-size=50 seed=3\n"
                             "viewport V width=2048 height=2048 eye=0,0,1000 target=0,0,0 up=0,1,0 ortho=2000\n";
const std::string kPaintedLine = "viewport Top eye=0,0,1000 target=0,0,0 up=0,1,0 ortho=2200 width=300 height=300\n"
                                 "add-terrain Ground width=2000 length=2000 segments=10\n"
                                 "add-box Rock size=4,4,6 at=1050,0,0\ncreate-object S\nselect S\n"
                                 "rollup-click 1002\nmouse-click Top at=1050,0,6\nmouse-click Top 5,5 button=right\n"
                                 "rollup-click 1011\nmouse-click Top at=0,0,0\nkey-press esc\nrollup-click Single\n"
                                 "rollup-type 1022 \"0.6\"\nkey-down shift\nmouse-click Top at=-950,0,0\n"
                                 "mouse-click Top at=950,0,0\nkey-up shift\nexpect-instances S min=3000\nrender\n";

struct WritingCommand {
    const char* name;     // the test's name
    std::string setup;    // the script before the write
    std::string writes;   // the write without its file name: "COMMAND ARGUMENTS"
    std::string file;
    bool large;           // of hundreds of kilobytes (and painted at random: no two runs write the same bytes)
};

void PrintTo(const WritingCommand& row, std::ostream* out)
{
    *out << row.name;
}

const WritingCommand kWritingCommands[] = {
    {"SmallScene", kBox, "save", "scene.vsc", false},
    {"LargeScene", kTerrain, "save", "scene.vsc", true},
    {"SmallMesh", kBox, "export-mesh B", "mesh.obj", false},
    {"LargeMesh", kTerrain, "export-mesh T", "mesh.obj", true},
    {"SmallParticles", kOneInstance, "dump-particles S", "particles.csv", false},
    {"LargeParticles", kPaintedLine, "dump-particles S", "particles.csv", true},
    {"SmallPicture", kSmallViewport, "snapshot V", "picture.png", false},
    {"LargePicture", kTerrain, "snapshot V", "picture.png", true},
    {"SmallReport", "render\n", "write-render-report", "report.json", false},
    {"LargeReport", kPaintedLine, "write-render-report", "report.json", true},
};

std::string CommandOf(const WritingCommand& row)
{
    return row.writes.substr(0, row.writes.find(' '));
}

class OutputWrites : public ::testing::Test {
protected:
    // Writes the script and runs it with --out OUT (created first).
    HostChild Start(const std::string& script, const std::string& out, const HostChildLimits& limits = {})
    {
        fs::create_directories(folder.Path(out));
        return HostChild({"run", folder.Write(out + ".vds", script), "--out", folder.Path(out)}, limits);
    }

    HostRun Run(const std::string& script, const std::string& out, const HostChildLimits& limits = {})
    {
        return Start(script, out, limits).Wait();
    }

    ScriptTestFolder folder;
};

class EachWritingCommand : public OutputWrites, public ::testing::WithParamInterface<WritingCommand> {};

// A file-size limit cuts a write: a small output in its last byte, when the writer flushes, a large one midway,
// while the writer still writes. A limit of exactly a small file's size lets it through.
TEST_P(EachWritingCommand, AWriteCutShortLeavesTheOlderFileAndNoPartialFile)
{
    const WritingCommand& row = GetParam();
    const std::string script = row.setup + row.writes + " " + row.file + "\n";
    const HostRun reference = Run(script, "reference");
    ASSERT_EQ(reference.status, 0) << reference.err;
    const std::string written = folder.Read("reference/" + row.file);
    if (row.large) {
        ASSERT_GT(written.size(), 128u * 1024u);
    }

    const std::string target = folder.Path("out/" + row.file);
    // The failure alone, on the write's line: no library adds its own.
    const std::string cutShort = folder.Path("out.vds") + ":" +
                                 std::to_string(std::count(script.begin(), script.end(), '\n')) + ": " +
                                 CommandOf(row) + ": cannot write " + target + ": File too large\n";
    const rlim_t size = written.size();
    struct Limit {
        rlim_t bytes;
        bool passes;
    };
    const std::vector<Limit> limits =
        row.large ? std::vector<Limit>{{size / 2, false}} : std::vector<Limit>{{size - 1, false}, {size, true}};
    for (const Limit& limit : limits) {
        SCOPED_TRACE("limit " + std::to_string(limit.bytes) + " of " + std::to_string(size));
        folder.Write("out/" + row.file, "older");
        const HostRun run = Run(script, "out", {limit.bytes, {}});
        EXPECT_EQ(run.status, limit.passes ? 0 : 1) << run.err;
        EXPECT_EQ(WithoutProgress(run.err), limit.passes ? "" : cutShort);
        const std::string left = folder.Read("out/" + row.file);
        EXPECT_TRUE(left == (limit.passes ? written : "older")) << "the target holds " << left.size() << " bytes";
        EXPECT_EQ(HiddenNames(folder.Path("out")), std::set<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(OutputWrites, EachWritingCommand, ::testing::ValuesIn(kWritingCommands),
                         [](const ::testing::TestParamInfo<WritingCommand>& info) { return std::string(info.param.name); });

TEST_F(OutputWrites, AMissingFolderFailsWithTheReason)
{
    for (const WritingCommand& row : kWritingCommands) {
        if (row.large) continue;
        SCOPED_TRACE(row.name);
        const HostRun run = Run(row.setup + row.writes + " missing/" + row.file + "\n", "out");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(": " + CommandOf(row) + ": cannot write " + folder.Path("out/missing/" + row.file) +
                               ": No such file or directory\n"),
                  std::string::npos)
            << run.err;
    }
}

// A file written over an older one keeps the older file's permissions (a private file stays private, a script stays
// runnable, a read-only file stays read-only), and its owner and group where the run may give them (as root),
// whichever command writes it; a new file gets the permissions of any new file.
TEST_F(OutputWrites, AFileWrittenOverAnOlderOneKeepsItsPermissions)
{
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t newFile = 0666 & ~mask;
    const bool givesFilesAway = geteuid() == 0;
    const uid_t otherUser = 4242;
    const gid_t otherGroup = 4243;
    for (const WritingCommand& row : kWritingCommands) {
        if (row.large) continue;
        for (const mode_t older : {0600, 0640, 0644, 0755, 0444, 0}) {
            std::ostringstream over;
            over << row.name << " over ";
            if (older == 0) {
                over << "no file";
            } else {
                over << "a file of mode " << std::oct << older;
            }
            SCOPED_TRACE(over.str());
            fs::remove_all(folder.Path("out"));
            if (older != 0) {
                folder.Write("out/" + row.file, "older");
                ASSERT_EQ(chmod(folder.Path("out/" + row.file).c_str(), older), 0);
                if (givesFilesAway) {
                    ASSERT_EQ(chown(folder.Path("out/" + row.file).c_str(), otherUser, otherGroup), 0);
                }
            }
            const HostRun run = Run(row.setup + row.writes + " " + row.file + "\n", "out");
            EXPECT_EQ(run.status, 0) << run.err;
            struct stat written {};
            ASSERT_EQ(stat(folder.Path("out/" + row.file).c_str(), &written), 0);
            EXPECT_EQ(written.st_mode & 07777, older == 0 ? newFile : older);
            const bool givenAway = givesFilesAway && older != 0;
            EXPECT_EQ(written.st_uid, givenAway ? otherUser : geteuid());
            EXPECT_EQ(written.st_gid, givenAway ? otherGroup : getegid());
            EXPECT_NE(folder.Read("out/" + row.file), "older");
        }
    }
}

// Links planted in the output folder, at the name the partial file had before it was its own and at the target:
// no write goes through them. Each target becomes a regular file with the whole output; what the links name stays.
TEST_F(OutputWrites, PlantedLinksLeadNowhere)
{
    const std::string script = kOneInstance + "save scene.vsc\nexport-mesh B mesh.obj\n"
                                              "dump-particles S particles.csv\nviewport V width=16 height=16\n"
                                              "snapshot V picture.png\nrender\nwrite-render-report report.json\n";
    const std::vector<std::string> files = {"scene.vsc", "mesh.obj", "particles.csv", "picture.png", "report.json"};
    ASSERT_EQ(Run(script, "reference").status, 0);
    fs::create_directories(folder.Path("out"));
    for (const std::string& file : files) {
        folder.Write("victim-" + file, "victim");
        fs::create_symlink("../victim-" + file, folder.Path("out/" + file));
        fs::create_symlink("../created-" + file, folder.Path("out/." + file + ".partial"));
    }
    const HostRun run = Run(script, "out");
    EXPECT_EQ(run.status, 0) << run.err;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(folder.Read("victim-" + file), "victim");
        EXPECT_FALSE(fs::exists(folder.Path("created-" + file)));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.Path("out/" + file))));
        EXPECT_TRUE(folder.Read("out/" + file) == folder.Read("reference/" + file));
    }
}

// Two hosts save one file over and over at the same time: each save succeeds, and the file is whole, the one or
// the other host's scene.
TEST_F(OutputWrites, TwoHostsWritingOneFileEachLeaveItWhole)
{
    const auto script = [](int seed) {
        std::string text = "add-terrain T segments=200 noise-height=40 seed=" + std::to_string(seed) +
                           "\nsave own-" + std::to_string(seed) + ".vsc\n";
        for (int k = 0; k < 20; ++k) text += "save shared.vsc\n";
        return text;
    };
    fs::create_directories(folder.Path("out"));
    const std::string first = folder.Write("first.vds", script(1));
    const std::string second = folder.Write("second.vds", script(2));
    HostChild one({"run", first, "--out", folder.Path("out")});
    HostChild other({"run", second, "--out", folder.Path("out")});
    const HostRun oneRun = one.Wait();
    const HostRun otherRun = other.Wait();
    EXPECT_EQ(oneRun.status, 0) << oneRun.err;
    EXPECT_EQ(otherRun.status, 0) << otherRun.err;
    const std::string shared = folder.Read("out/shared.vsc");
    EXPECT_TRUE(shared == folder.Read("out/own-1.vsc") || shared == folder.Read("out/own-2.vsc"));
    EXPECT_EQ(HiddenNames(folder.Path("out")), std::set<std::string>{});
}

// SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE while a save's partial file exists: the file goes and the host ends
// with the signal's status. A signal the host was started ignoring (nohup) changes nothing: every save completes.
TEST_F(OutputWrites, AnInterruptedSaveLeavesNoPartialFile)
{
    const std::string script = ManySaves() + "load scene.vsc\nexpect-node T\n";
    const struct {
        int signal;
        bool ignored;
        int status;
    } cases[] = {
        {SIGINT, false, 128 + SIGINT},
        {SIGTERM, false, 128 + SIGTERM},
        {SIGHUP, false, 128 + SIGHUP},
        {SIGQUIT, false, 128 + SIGQUIT},
        {SIGPIPE, false, 128 + SIGPIPE},
        {SIGHUP, true, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(strsignal(row.signal)) + (row.ignored ? ", ignored" : ""));
        fs::remove_all(folder.Path("out"));
        HostChild host = Start(script, "out", {RLIM_INFINITY, row.ignored ? std::vector<int>{row.signal}
                                                                           : std::vector<int>{}});
        const std::set<std::string> partial = PartialFilesOnceSeen(host, folder.Path("out"), "scene.vsc");
        ASSERT_EQ(partial.size(), 1u) << "the host ended before a partial file was seen";
        EXPECT_TRUE(std::regex_match(*partial.begin(), PartialNameOf("scene.vsc"))) << *partial.begin();
        kill(host.Pid(), row.signal);
        const HostRun run = host.Wait();
        EXPECT_EQ(run.status, row.status) << run.err;
        EXPECT_EQ(HiddenNames(folder.Path("out")), std::set<std::string>{});
    }
}

// What a line printed reaches standard output, a pipe here, when the line ends: a run stopped by SIGTERM during a
// later line (as `timeout` stops one) has shown it, although a pipe's stdio buffer would have held it back.
TEST_F(OutputWrites, ALinesOutputOutlivesASignalDuringALaterLine)
{
    const struct {
        const char* line;
        const char* printed;
    } cases[] = {
        {"tally S n", "n: 1 instances (+1)\n"},
        {"bounds B", "local -5,-5,0 5,5,10\n"},
        {"export-mesh B mesh.obj", "mesh 8 vertices 12 faces\n"},
        {"dump-particles S particles.csv", "particles 1\n"},
        {"hit-test V 8,8", "hit S code 1\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        fs::remove_all(folder.Path("out"));
        HostChild host = Start(kOneInstance + kSmallViewport + row.line + "\n" + ManySaves(), "out");
        ASSERT_EQ(PartialFilesOnceSeen(host, folder.Path("out"), "scene.vsc").size(), 1u) << "the host ended first";
        kill(host.Pid(), SIGTERM);
        const HostRun run = host.Wait();
        EXPECT_EQ(run.status, 128 + SIGTERM) << run.err;
        EXPECT_NE(run.out.find(row.printed), std::string::npos) << run.out;
    }
}

} // namespace
