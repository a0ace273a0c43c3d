#pragma once
// A host core with one scatter object on its node, its log in a folder of its own, for the benchmarks.
#include <win32_host.h>
#include <string>
#include <sys/stat.h>

#include "core/host_core.h"
#include "object/verdigo_tool_object.h"
#include "plugin/class_desc.h"

// The log goes to a folder of its own, as in any host run.
inline void MapBenchDriveC()
{
    static const bool mapped = [] {
        char pattern[] = "/tmp/verdigo-bench-XXXXXX";
        const std::string root = mkdtemp(pattern);
        mkdir((root + "/temp").c_str(), 0755);
        Win32SetDriveRoot('C', root.c_str());
        return true;
    }();
    (void)mapped;
}

class BenchScene {
public:
    BenchScene()
    {
        MapBenchDriveC();
        object = static_cast<VerdigoToolObject*>(mpainterClassDesc.Create(FALSE));
        node = core.AddNode(L"Verdigo001", object);
    }
    HostCore core;
    VerdigoToolObject* object;
    HostNode* node;
};
