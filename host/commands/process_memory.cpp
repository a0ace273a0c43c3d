#include "commands/process_memory.h"

#include <malloc.h>
#include <fstream>
#include <string>

// Present only in a sanitized build, where the sanitizer's allocator replaces malloc and mallinfo says nothing.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace verdigo::host {

namespace {

const size_t kBytesPerKiB = 1024;

size_t HeapBytes()
{
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A "Name:   1234 kB" line of /proc/self/status, in bytes; 0 when it is missing.
size_t StatusBytes(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == name + ":") {
            size_t kib = 0;
            status >> kib;
            return kib * kBytesPerKiB;
        }
        std::getline(status, key);
    }
    return 0;
}

} // namespace

ProcessMemory ReadProcessMemory()
{
    ProcessMemory memory;
    memory.heapBytes = HeapBytes();
    memory.residentBytes = StatusBytes("VmRSS");
    memory.peakResidentBytes = StatusBytes("VmHWM");
    return memory;
}

} // namespace verdigo::host
