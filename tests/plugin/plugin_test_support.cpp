/*
 * Makes one temporary folder per test process, with a temp subfolder, and maps it as the root of
 * drive C through the Win32 host. The debug log path, its size and the lines appended after a byte
 * mark all derive from that folder. SharedFolder keeps one folder per purpose in an environment
 * variable, so death-test children reuse their parent's folder.
 */
#include "plugin_test_support.h"

#include <win32_host.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "plugin/class_desc.h"

namespace verdigo::test {

const std::string& DriveC()
{
    // A function-local static, so the folder is made and mapped on the first call only and every
    // later call returns the same path.
    static const std::string folder = [] {
        char pattern[] = "/tmp/verdigo-plugin-tests-XXXXXX";
        std::string root = mkdtemp(pattern);
        mkdir((root + "/temp").c_str(), 0755);
        Win32SetDriveRoot('C', root.c_str());
        return root;
    }();
    return folder;
}

std::string LogPath()
{
    return DriveC() + "/temp/VerdigoTool_debug.log";
}

long LogSize()
{
    struct stat info {};
    return stat(LogPath().c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

std::vector<std::string> LogLinesSince(long mark)
{
    std::ifstream file(LogPath());
    // A mark taken earlier from LogSize skips the lines already present; a mark of 0 reads the
    // whole log.
    file.seekg(mark);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

std::string SharedFolder(const char* purpose)
{
    const std::string variable = std::string("VERDIGO_TEST_FOLDER_") + purpose;
    // A set variable means an ancestor process already made the folder, so it is reused as is.
    if (const char* existing = std::getenv(variable.c_str())) return existing;
    char pattern[] = "/tmp/verdigo-shared-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    mkdir((folder + "/temp").c_str(), 0755);
    setenv(variable.c_str(), folder.c_str(), 1);
    return folder;
}

void PluginTest::SetUp()
{
    DriveC();
}

VerdigoToolObject* PluginTest::CreateObject(bool loading)
{
    return static_cast<VerdigoToolObject*>(mpainterClassDesc.Create(loading ? TRUE : FALSE));
}

HostNode* PluginTest::AddNode(const std::wstring& name, Object* object)
{
    return core.AddNode(name, object);
}

} // namespace verdigo::test
