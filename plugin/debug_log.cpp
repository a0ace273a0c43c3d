#include "debug_log.h"

#include <windows.h>
#include <share.h>
#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

const char* const kLogPath = "C:\\temp\\VerdigoTool_debug.log";
const size_t kLogBufferSize = 4096;

FILE* logStream = nullptr;
CRITICAL_SECTION logLock;
volatile LONG initClaim = 0;
std::atomic<unsigned char> initDone{0};

// The first caller initialises the lock; any caller racing it waits until the lock is ready.
void EnsureLockReady()
{
    if (initDone.load(std::memory_order_acquire)) return;
    if (InterlockedCompareExchange(&initClaim, 1, 0) == 0) {
        InitializeCriticalSection(&logLock);
        initDone.store(1, std::memory_order_release);
        return;
    }
    while (!initDone.load(std::memory_order_acquire)) Sleep(0);
}

} // namespace

void DebugLog(const char* format, ...)
{
    EnsureLockReady();
    EnterCriticalSection(&logLock);
    if (!logStream) {
        logStream = _fsopen(kLogPath, "w", _SH_DENYNO);
        if (!logStream) {
            // The folder may appear later: the next line tries again.
            LeaveCriticalSection(&logLock);
            return;
        }
        setvbuf(logStream, nullptr, _IOLBF, kLogBufferSize);
    }
    va_list args;
    va_start(args, format);
    vfprintf(logStream, format, args);
    va_end(args);
    fputs("\n", logStream);
    fflush(logStream);
    LeaveCriticalSection(&logLock);
}
