#pragma once
// The groups of checks the smoke test runs against the loaded module, in the order main runs them.
#include <windows.h>

// The log's first lines, written by DllMain while the module was loaded.
void CheckAttachLines(HMODULE module);
// The six exports by ordinal and by name, nothing else exported, and the class descriptor they hand out.
void CheckExports(HMODULE module);
// The compiled resource script: string 3003 and dialog 101 with its controls.
void CheckResources(HMODULE module);
// The crash handler's report for a real access violation, and its silence for debugger and language codes.
void CheckCrashReports();
// Unloads the module; a fault afterwards must not reach the unloaded handler. Runs last.
void CheckUnload(HMODULE module);
