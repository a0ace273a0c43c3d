// Hostile scripts and files played by the real verdigo-host, each in its own process under a time limit: every one
// must end with a clear reason (or, for what the host must cope with, succeed), never with a crash, a hang, a
// sanitizer report or a file written outside the output folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/chunk_stream.h"
#include "io/scene_file.h"
#include "script/script_runner.h"
#include "host_process.h"
#include "script_test_folder.h"

namespace {

namespace fs = std::filesystem;

const uint32_t kLargeScene = 200000;

void ExpectNoSanitizerReport(const HostRun& run)
{
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
}

// How the nodes N1, N2, ... of a scene hang: each under the one before, side by side under the root, or all but N1
// under N1.
enum class Tree { Chain, Flat, UnderFirst };

// `count` nodes N1, N2, ... in the given tree.
void WriteSceneOfNodes(const std::string& path, uint32_t count, Tree tree)
{
    verdigo::host::ChunkWriter out;
    ULONG written = 0;
    const auto u32 = [&](WORD id, uint32_t value) {
        out.BeginChunk(id);
        out.Write(&value, sizeof value, &written);
        out.EndChunk();
    };
    out.BeginChunk(0x5644);
    u32(0x0001, 1);
    for (uint32_t handle = 1; handle <= count; ++handle) {
        out.BeginChunk(0x0010);
        u32(0x0011, handle);
        u32(0x0012, tree == Tree::Chain ? handle - 1 : tree == Tree::UnderFirst && handle > 1 ? 1 : 0);
        const std::string name = "N" + std::to_string(handle);
        const std::vector<uint32_t> characters(name.begin(), name.end());
        out.BeginChunk(0x0013);
        out.Write(characters.data(), static_cast<ULONG>(characters.size() * sizeof(uint32_t)), &written);
        out.EndChunk();
        out.EndChunk();
    }
    out.EndChunk();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.Bytes().data()),
                                                static_cast<std::streamsize>(out.Bytes().size()));
}

// One polygon of `corners` corners on the unit circle.
std::string PolygonObj(int corners)
{
    std::string text;
    for (int k = 0; k < corners; ++k) text += "v " + std::to_string(k % 7) + " " + std::to_string(k % 5) + " 0\n";
    text += "f";
    for (int k = 1; k <= corners; ++k) text += " " + std::to_string(k);
    return text + "\n";
}

class HostileScripts : public ::testing::Test {
protected:
    HostileScripts()
    {
        folder.Write("folder/inside.vds", "echo inside\n");
        folder.Write("huge-face.obj", PolygonObj(200000));
        WriteSceneOfNodes(folder.Path("deep.vsc"), kLargeScene, Tree::Chain);
        WriteSceneOfNodes(folder.Path("wide.vsc"), kLargeScene, Tree::Flat);
        fs::resize_file(folder.Write("oversized.vsc", ""), verdigo::host::kMaxSceneFileBytes + 1);
        fs::resize_file(folder.Write("oversized.vds", ""), verdigo::script::ScriptRunner::kMaxScriptBytes + 1);
        folder.Write("out/left-by-an-earlier-run.png", "old");
        mkfifo(folder.Path("pipe").c_str(), 0600);   // no writer ever: opening it to read must not wait for one
    }

    // Writes the script (each @ standing for the test folder) and runs it with --out OUT.
    HostRun RunScript(std::string script, const std::string& prefix = "", const std::string& binDir = VERDIGO_BIN_DIR)
    {
        for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at + 1)) {
            script.replace(at, 1, folder.Path(""));
        }
        const std::string path = folder.Write("script.vds", script);
        return RunHost("run " + path + " --out " + folder.Path("out"), folder.Path(""), prefix, binDir);
    }

    ScriptTestFolder folder;
};

TEST_F(HostileScripts, EachFailsWithItsReasonAndNothingElse)
{
    const struct {
        const char* script;
        const char* reason;   // the stderr line's reason after "script.vds:LINE: "
    } cases[] = {
        // Counts that size work or memory.
        {"add-box B\nrender threads=100000",
         "render: argument threads=: expected an integer from 1 to 256, got 100000"},
        {"render frames=2000000000", "render: argument frames=: expected an integer from 1 to 1000, got 2000000000"},
        {"add-plane P segments=1000000",
         "add-plane: argument segments=: expected an integer from 1 to 1024, got 1000000"},
        {"add-sphere S segments=100000",
         "add-sphere: argument segments=: expected an integer from 4 to 1024, got 100000"},
        {"add-cylinder C sides=100000",
         "add-cylinder: argument sides=: expected an integer from 3 to 1024, got 100000"},
        {"viewport V width=100000 height=100000",
         "viewport: argument width=: expected an integer from 1 to 4096, got 100000"},
        {"add-terrain T segments=100000", "add-terrain: width segments must lie in [1, 4096]"},
        {"create-object S\nselect S\nrollup-spin 1020 up drag=2000000000",
         "rollup-spin: argument drag=: expected an integer from -4096 to 4096, got 2000000000"},
        {"create-object S\nselect S\nrollup-select sources 99999999999",
         "rows are numbers separated by commas, not 99999999999"},
        // Frame times beyond the host's time range.
        {"time 2147483647\nrender frames=2",
         "render: frame 1 would lie at tick 2147483807, beyond the host's time range"},
        {"render start=-2147483000 step=-1000 frames=3",
         "render: frame 1 would lie at tick -2147484000, beyond the host's time range"},
        // Numbers beyond the float range.
        {"create-object S\nset S brushRadius 1e300",
         "set: argument 3 (value): expected a number from -3.4e38 to 3.4e38, got \"1e300\""},
        {"add-box B size=1e39,1,1", "add-box: argument size=: expected a point x,y,z, got \"1e39,1,1\""},
        // A check with nothing to check.
        {"create-object S\nexpect-rendered-transforms S", "expect-rendered-transforms: there is no render to check"},
        // Files that are no scripts, scenes or meshes.
        {"include \"@folder\"", "cannot read script @folder: it is a folder"},
        {"include \"/dev/zero\"", "cannot read script /dev/zero: it is not a regular file"},
        {"include \"@pipe\"", "cannot read script @pipe: it is not a regular file"},
        {"include \"@oversized.vds\"", "cannot read script @oversized.vds: it holds more than 16 MiB"},
        {"load @folder", "load: cannot read scene file @folder: it is a folder"},
        {"load /dev/zero", "load: cannot read scene file /dev/zero: it is not a regular file"},
        {"load @oversized.vsc", "load: cannot read scene file @oversized.vsc: it holds more than 1 GiB"},
        {"add-obj O @huge-face.obj",
         "add-obj: OBJ file @huge-face.obj: shape \"\" has a face of more than 255 corners"},
        {"add-obj O @folder", "add-obj: cannot read OBJ file @folder: it is a folder"},
        {"add-obj O /dev/zero", "add-obj: cannot read OBJ file /dev/zero: it is not a regular file"},
        {"add-obj O @missing.obj", "add-obj: cannot read OBJ file @missing.obj: No such file or directory"},
        {"expect-same-file /dev/zero /dev/zero",
         "expect-same-file: cannot read file /dev/zero: it is not a regular file"},
        // Files outside the output folder, for every command that writes.
        {"add-box B\nsave ../escaped.vsc",
         "save: ../escaped.vsc leads out of the output folder; name a file inside it"},
        {"add-box B\nsave sub/../../escaped.vsc",
         "save: sub/../../escaped.vsc leads out of the output folder; name a file inside it"},
        {"add-box B\nsave @escaped.vsc",
         "save: @escaped.vsc is an absolute path; files are written inside the output folder (choose it with --out)"},
        {"add-box B\nexport-mesh B ../escaped.obj",
         "export-mesh: ../escaped.obj leads out of the output folder; name a file inside it"},
        {"create-object S\ndump-particles S ../escaped.csv",
         "dump-particles: ../escaped.csv leads out of the output folder; name a file inside it"},
        {"viewport V\nsnapshot V ../escaped.png",
         "snapshot: ../escaped.png leads out of the output folder; name a file inside it"},
        {"render\nwrite-render-report @escaped.json",
         "write-render-report: @escaped.json is an absolute path; files are written inside the output folder (choose "
         "it with --out)"},
        {"add-box B\nsave \"\"", "save: the file name is empty"},
        // A write that fails reports the failure only (and frees the converted mesh: LeakSanitizer watches).
        {"add-box B\nexport-mesh B no-such-folder/box.obj", "export-mesh: cannot write @out/no-such-folder/box.obj"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.script);
        std::string reason = row.reason;
        for (size_t at = reason.find('@'); at != std::string::npos; at = reason.find('@', at + 1)) {
            reason.replace(at, 1, folder.Path(""));
        }
        const HostRun run = RunScript(row.script);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(".vds:"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(": " + reason + "\n"), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("mesh "), std::string::npos) << run.out;
        ExpectNoSanitizerReport(run);
        EXPECT_FALSE(fs::exists(folder.Path("escaped.vsc")));
    }
    for (const char* escaped : {"escaped.vsc", "escaped.obj", "escaped.csv", "escaped.png", "escaped.json"}) {
        EXPECT_FALSE(fs::exists(folder.Path(escaped))) << escaped;
    }
}

// The render's shading threads run as a user allowed three processes: timeout, the host and one thread. The second
// thread is refused while the first still queries the instances: the render fails with the reason after the first
// has finished and been joined, and still ends (nothing leaks).
TEST_F(HostileScripts, ShadingThreadsTheSystemRefusesFailTheRender)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the host as another user with a process limit";
    // The other user may not reach this build's folder: the host and its libraries run from a copy in the test's.
    const std::string bin = folder.Path("bin");
    CopyHostBinaries(bin);
    for (const char* path : {"", "out", "bin"}) fs::permissions(folder.Path(path), fs::perms::all);
    std::string script = "add-box B\ncreate-object S\nadd-source S B\n";
    const int kInstances = 200;   // enough work that the first thread is still busy when the second is asked for
    for (int i = 0; i < kInstances; ++i) script += "add-instance S 0 " + std::to_string(i) + ",0,0\n";
    const std::string asAnotherUser = "prlimit --nproc=3 setpriv --reuid=65534 --regid=65534 --clear-groups";
    const HostRun run = RunScript(script + "render threads=64\n", asAnotherUser, bin);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string line = "script.vds:" + std::to_string(kInstances + 4) + ": ";
    EXPECT_NE(run.err.find(line + "render: the system refused shading thread "), std::string::npos) << run.err;
    ExpectNoSanitizerReport(run);
}

TEST_F(HostileScripts, AFolderToRunFailsWithItsPath)
{
    const HostRun run = RunHost("run " + folder.Path("folder") + " --out " + folder.Path("out"), folder.Path(""));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "cannot read script " + folder.Path("folder") + ": it is a folder\n");
    EXPECT_EQ(run.out, "");
}

// 200000 nested nodes load, save, load again and draw without recursing down the tree; as many side by side under
// the root go again at once (not one costly detach after the other). A node with 199999 children goes as quickly:
// they move to the root together, in their order, so the scene saves as the flat one does without its first node.
TEST_F(HostileScripts, LargeScenesSaveLoadDrawAndGo)
{
    WriteSceneOfNodes(folder.Path("under-first.vsc"), kLargeScene, Tree::UnderFirst);
    const HostRun run = RunScript("load @deep.vsc\nsave again.vsc\nload again.vsc\n"
                                  "expect-node N200000 parent=N199999\nviewport V\nredraw\nhit-test V 320,240\n"
                                  "load @wide.vsc\nexpect-node N200000 parent=\nreset-scene\n"
                                  "load @wide.vsc\ndelete-node N1\nsave flat.vsc\n"
                                  "load @under-first.vsc\ndelete-node N1\nsave moved.vsc\n"
                                  "expect-same-file flat.vsc moved.vsc\n");
    EXPECT_EQ(run.status, 0) << run.err;
    ExpectNoSanitizerReport(run);
}

TEST_F(HostileScripts, SummaryListsOnlyWhatThisRunWrote)
{
    const HostRun run = RunScript("add-box B\nsave scene.vsc\nsave scene.vsc\nexport-mesh B box.obj\nsummary\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string listed = run.out.substr(run.out.find("Files in"));
    EXPECT_EQ(listed.find("left-by-an-earlier-run"), std::string::npos) << listed;
    EXPECT_NE(listed.find(folder.Path("out/box.obj") + "  (mesh, Wavefront OBJ, "), std::string::npos) << listed;
    const std::string scene = folder.Path("out/scene.vsc") + "  (scene file, ";
    ASSERT_NE(listed.find(scene), std::string::npos) << listed;
    EXPECT_EQ(listed.find(scene, listed.find(scene) + 1), std::string::npos) << "listed twice: " << listed;
}

// The plug-in's log is among the files of the output folder when it lies there (DIR/drive_c by default), and on a
// line of its own when --drive-c puts it elsewhere.
TEST_F(HostileScripts, SummaryNamesThePluginsLogWhereverItLies)
{
    const std::string script = folder.Write("log.vds", "create-object S\nsummary\n");
    const std::string files = "Files in " + folder.Path("out") + ":\n";
    const std::string log = "/temp/VerdigoTool_debug.log  (diagnostic log, ";
    const struct {
        std::string options;
        std::string listed;
    } cases[] = {
        {"", files + "  " + folder.Path("out/drive_c") + log},
        {"--drive-c " + folder.Path("elsewhere"), files + "The plug-in's log: " + folder.Path("elsewhere") + log},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.options);
        const HostRun run = RunHost("run " + script + " --out " + folder.Path("out") + " " + row.options,
                                    folder.Path(""));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(row.listed), std::string::npos) << run.out;
    }
}

} // namespace
