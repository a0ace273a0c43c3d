// Resources of a loaded module: its string table, and the names of resource languages.
// A module's resources are those of the resource script built into it (see
// win32_resource_script.h for how the platform finds and reads that script).
#pragma once

#include "win32/base_types.h"

typedef WORD LANGID;

#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01
#define MAKELANGID(primary, sub) ((LANGID)((((WORD)(sub)) << 10) | (WORD)(primary)))

#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW

// Loads string `id` (only its low 16 bits count, as string ids are words) of the module's
// string table. With maxCount > 0 it copies at most maxCount - 1 characters, always
// terminates and returns the characters copied. With maxCount == 0, buffer is taken as an
// LPWSTR* and receives a read-only pointer to the string itself (valid while the module is
// loaded; callers use the returned length, not a terminator); the result is the string's
// length. A missing string, a NULL buffer or a negative maxCount gives 0 (with maxCount > 0
// the buffer then holds an empty string); a missing string sets the last error to
// ERROR_RESOURCE_NAME_NOT_FOUND, a module without a readable script to
// ERROR_RESOURCE_DATA_NOT_FOUND.
WINBASEAPI int WINAPI LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount);
