#pragma once
// Shared set-up of the plug-in's white-box tests: one drive C for the whole test process (the log opens once per
// process), a running headless host core, and reading what the log gained since a mark.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/host_core.h"
#include "object/verdigo_tool_object.h"

namespace verdigo::test {

// The folder that "C:\" maps to in this test process; created on first use.
const std::string& DriveC();
std::string LogPath();

// Lines appended to the log after `mark` (a byte offset from LogSize()).
long LogSize();
std::vector<std::string> LogLinesSince(long mark);

// A folder shared with death-test children (which re-run the test function from the top): the parent makes it,
// with a temp/ folder inside, and leaves its path in the environment that the children inherit.
std::string SharedFolder(const char* purpose);

// A check inside a death-test child: a failure exits with 1 and says which check failed.
#define CHECK_OR_EXIT(condition)                                                                                     \
    do {                                                                                                             \
        if (!(condition)) {                                                                                          \
            std::fprintf(stderr, "check failed: %s\n", #condition);                                                  \
            std::exit(1);                                                                                            \
        }                                                                                                            \
    } while (0)

// A host core with an empty scene for each test.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    VerdigoToolObject* CreateObject(bool loading = false);
    // A node holding `object`; the node's recorded notifications count what the object tells its dependents.
    HostNode* AddNode(const std::wstring& name, Object* object);

    HostCore core;
};

} // namespace verdigo::test
