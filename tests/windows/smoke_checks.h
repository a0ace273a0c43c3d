#pragma once
// The groups of checks the smoke test runs against the loaded module, in the order main runs them.
#include <windows.h>

// The log's first lines, written by DllMain while the module was loaded.
void CheckAttachLines(HMODULE module);
// The six exports by ordinal and by name, nothing else exported, and the class descriptor they hand out.
void CheckExports(HMODULE module);
// The renderer's module bound on first use: the object created, drawn and saved without it, and bound by the
// renderer's first request when it is installed. Runs before anything else that could bind it.
void CheckRendererBinding(HMODULE module, bool rendererInstalled);
// The compiled resource script: string 3003 and dialog 101 with its controls.
void CheckResources(HMODULE module);
// The crash handler's report for a real access violation, and its silence for debugger and language codes.
void CheckCrashReports();
// Unloads the module; a fault afterwards must not reach the unloaded handler. Runs last.
void CheckUnload(HMODULE module);
