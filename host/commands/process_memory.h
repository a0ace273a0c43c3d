#pragma once
// What this process holds in memory, for sessions that check that long runs stay bounded.
#include <cstddef>

namespace verdigo::host {

struct ProcessMemory {
    // Bytes in live heap blocks (freed blocks an allocator keeps back, such as a sanitizer's quarantine, excluded).
    size_t heapBytes = 0;
    // Resident set now and at its peak so far.
    size_t residentBytes = 0;
    size_t peakResidentBytes = 0;
};

ProcessMemory ReadProcessMemory();

} // namespace verdigo::host
