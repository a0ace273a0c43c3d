// Loaded modules. An HMODULE is the module's load base address, as on Windows, so code may
// subtract it from an address inside the module to get an offset.
#pragma once

#include "win32/base_types.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x1u
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x2u
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x4u

typedef INT_PTR(WINAPI* FARPROC)();

// A module's entry point. Declared here with C linkage so that a module's definition is
// found by name when the module is loaded.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

// Loads the module at path (a host path, or a Windows path on a mapped drive). On the
// module's first load DllMain runs with DLL_PROCESS_ATTACH and the module handle; when it
// returns FALSE, DllMain runs again with DLL_PROCESS_DETACH, the module is unloaded and
// the result is NULL (last error ERROR_DLL_INIT_FAILED). Each successful call needs one
// FreeLibrary.
WINBASEAPI HMODULE WINAPI LoadLibraryW(LPCWSTR path);
// Drops one reference; the last one runs DllMain with DLL_PROCESS_DETACH, then unloads.
// Modules this API did not load (the program, libraries it links) are never unloaded and
// their reference counts do not change.
WINBASEAPI BOOL WINAPI FreeLibrary(HMODULE module);
// Looks an exported symbol up by name, in the module itself only. Modules here have no
// export ordinals: a name that is an ordinal (a value below 0x10000) gives NULL with
// ERROR_PROC_NOT_FOUND.
WINBASEAPI FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName);
// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, name is an address inside the wanted
// module; otherwise it is the module's file name or path, or NULL for the program itself.
// An address in no module (heap, stack, anonymous mapping) gives FALSE and *module = NULL.
// Without GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT a module loaded by LoadLibraryW
// gains a reference that FreeLibrary must drop.
WINBASEAPI BOOL WINAPI GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE* module);
// Writes the full path of the module (NULL: the program) and returns its length. When the
// buffer is too small the path is cut to size - 1 characters and terminated, the result is
// size and the last error ERROR_INSUFFICIENT_BUFFER. Unknown modules give 0.
WINBASEAPI DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// Thread attach and detach notifications are never sent here, so there is nothing to
// switch off; succeeds for any module handle.
WINBASEAPI BOOL WINAPI DisableThreadLibraryCalls(HMODULE module);
