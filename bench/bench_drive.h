#pragma once
// Every benchmark process writes the plug-in's log into a folder of its own, as any host run does.
#include <win32_host.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

inline void MapDriveC()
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
