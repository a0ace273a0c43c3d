#pragma once
// A whole session with every command registered and the real module loaded, in a fresh folder: scripts given as
// text run through it as `verdigo-host run` would run them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_list.h"
#include "host/prepared_folders.h"

namespace verdigo::test {

class SessionCommandsTest : public ::testing::Test {
protected:
    SessionCommandsTest()
        : session(host::SessionPaths{folder.Path("out"), folder.Path("out/drive_c"),
                                     std::string(VERDIGO_BIN_DIR) + "/VerdigoTool.dlo"},
                  PreparedFolders(folder))
    {
        cli::RegisterAllCommands(registry, runner, &session);
    }

    script::RunResult Run(const std::string& text) { return runner.RunString(text, "s.vds"); }

    // A line run on its own, and the error it fails with (empty: it passes).
    struct LineOutcome {
        const char* line;
        std::string error;
    };
    void ExpectOutcomes(const std::vector<LineOutcome>& outcomes)
    {
        for (const LineOutcome& outcome : outcomes) {
            SCOPED_TRACE(outcome.line);
            const script::RunResult result = Run(outcome.line);
            EXPECT_EQ(result.ok, outcome.error.empty());
            EXPECT_EQ(result.error, outcome.error);
        }
    }

    ScriptTestFolder folder;
    host::Session session;
    script::CommandRegistry registry;
    script::ScriptRunner runner{registry};
};

} // namespace verdigo::test
