// The process's chain of vectored exception handlers, shared by hardware faults (signals)
// and RaiseException.
#pragma once

#include <windows.h>

namespace win32 {

// Calls the registered handlers first to last until one returns
// EXCEPTION_CONTINUE_EXECUTION, and returns that verdict, else EXCEPTION_CONTINUE_SEARCH.
// Safe to call from a signal handler: it neither allocates nor blocks on a lock that a
// handler holds while it runs.
LONG CallVectoredHandlers(EXCEPTION_POINTERS* exception);

// Routes hardware faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE) into the chain from now on.
// Idempotent.
void RouteFaultSignalsToHandlers();

}  // namespace win32
