// Finding loaded modules by address, by load base and by name, without touching the heap
// (a crash handler asks these questions from a signal handler).
#pragma once

#include <limits.h>
#include <windows.h>

namespace win32 {

// The load base of the module containing address, or NULL.
HMODULE ModuleContaining(const void* address);
// The load base of the module a dlopen() handle refers to.
HMODULE ModuleOfDlHandle(void* dlHandle);
// The load base of the program itself.
HMODULE ProgramModule();
// The loaded module whose path or file name equals name, or NULL.
HMODULE ModuleNamed(const char* name);
// Writes the full path of the module with this load base; false when there is none.
bool ModulePath(HMODULE module, char (&path)[PATH_MAX]);
// Calls visit with the address, size and alignment of each PT_NOTE segment of the module
// with this load base, in program-header order; false when no loaded module has that base.
typedef void (*NoteSegmentVisitor)(const void* notes, size_t size, size_t alignment, void* context);
bool VisitNoteSegments(HMODULE module, NoteSegmentVisitor visit, void* context);
// The symbol name exported by the module behind dlHandle itself (not by a library it
// depends on), or NULL.
FARPROC OwnSymbol(void* dlHandle, HMODULE module, const char* name);

}  // namespace win32
