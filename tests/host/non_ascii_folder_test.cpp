// A user's folders may have any name: the host, the module, the scripts, the output and drive C all lie in a
// folder whose name has spaces and letters that are not ASCII, and the session runs as it does anywhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host_process.h"
#include "script_test_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(NonAsciiFolder, TheHostLoadsTheModuleAndRunsAScriptFromIt)
{
    ScriptTestFolder folder;
    const std::string name = "größe テスト";
    const std::string home = folder.Path(name);
    const std::string bin = home + "/bin";
    CopyHostBinaries(bin);
    folder.Write(name + "/a box.vds", "add-box B\n");
    folder.Write(name + "/session.vds",
                 "include \"a box.vds\"\ncreate-object S\nadd-source S B\nadd-instance S 0 1,2,3\n"
                 "save scene.vsc\nload scene.vsc\nexpect-instances S 1\nexport-mesh S mesh.obj\n");
    const std::string out = home + "/out put";
    const HostRun run = RunHostArgs({"run", home + "/session.vds", "--out", out}, home, {}, bin);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::is_regular_file(out + "/scene.vsc"));
    EXPECT_TRUE(fs::is_regular_file(out + "/mesh.obj"));
    // The module writes its log through its own Windows path, C:\temp, on the drive the host mapped.
    EXPECT_GT(fs::file_size(out + "/drive_c/temp/VerdigoTool_debug.log"), 0u);
}

}  // namespace
