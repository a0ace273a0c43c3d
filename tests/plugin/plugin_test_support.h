#pragma once
// Shared set-up of the plug-in's white-box tests: one drive C for the whole test process (the log opens once per
// process), a running headless host core, and reading what the log gained since a mark.
#include <gtest/gtest.h>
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
