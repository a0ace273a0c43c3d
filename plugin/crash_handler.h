#pragma once
#include <windows.h>

// Writes a crash report to the diagnostic log for every serious exception in the process, then lets the
// exception search go on unchanged.
LONG CALLBACK CrashHandler(EXCEPTION_POINTERS* info);
