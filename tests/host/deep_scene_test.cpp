// A parent chain far deeper than any call stack, through every command that walks the node tree, played by the real
// verdigo-host under a small stack limit: each walk must be a loop, whatever depth the scene file chose.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "crafted_scene.h"
#include "host_child.h"
#include "script_test_folder.h"

namespace {

namespace fs = std::filesystem;

// At a few dozen bytes of stack a level, a walk that recursed would need megabytes.
const uint32_t kDepth = 50000;
const rlim_t kStackBytes = 256 * 1024;

TEST(DeepScene, EveryWalkOverAChainFarDeeperThanTheStackEndsWell)
{
    ScriptTestFolder folder;
    const std::string out = folder.Path("out");
    fs::create_directories(out);
    WriteSceneOfNodes(out + "/deep.vsc", kDepth, Tree::Chain);
    const std::string last = "N" + std::to_string(kDepth);
    // A scatter object after the chain, saved and loaded again so that nothing remembers its node: the lookup of
    // the node that owns it walks the whole chain first.
    const std::string objectAfterChain =
        "load deep.vsc\ncreate-object S\nadd-box B\nadd-source S B\nadd-instance S 0 0,0,0\nsave s.vsc\nload s.vsc\n";
    const struct {
        const char* walk;
        std::string script;
    } cases[] = {
        {"load, then the end of the run", "load deep.vsc\n"},
        {"save and load again", "load deep.vsc\nsave again.vsc\nload again.vsc\nexpect-node " + last + " parent=N" +
                                    std::to_string(kDepth - 1) + "\n"},
        {"the owner lookup of a mesh export", objectAfterChain + "export-mesh S m.obj\nexpect-mesh m.obj faces=12\n"},
        {"redraw and pick", objectAfterChain + "viewport V\nredraw\nhit-test V 320,240\nbounds S\n"},
        {"delete the chain's top", "load deep.vsc\ndelete-node N1\nexpect-node N2 parent=\n"},
        {"delete the chain's foot", "load deep.vsc\ndelete-node " + last + "\nsave less.vsc\n"},
        {"reset the scene", "load deep.vsc\nreset-scene\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.walk);
        const std::string script = folder.Write("deep.vds", row.script);
        HostChildLimits limits;
        limits.stackBytes = kStackBytes;
        HostChild host({"run", script, "--out", out}, limits);
        const HostRun run = host.Wait();
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    }
}

} // namespace
