// Microsoft C runtime functions that the GNU C library lacks.
#pragma once

#include <stdarg.h>
#include <stdio.h>
#include <wchar.h>

#include "win32/base_types.h"

// Opens a file with a Windows path: "X:\..." on a drive the host mapped (win32_host.h)
// names a file below that drive's host folder; backslashes separate folders; "." and ".."
// never climb above the drive's root. Other paths are used as host paths. shareFlag is one
// of the _SH_* values (share.h); it is checked but grants no locks, since POSIX files
// have none. An unmapped drive or an invalid argument gives NULL with errno set. Only a
// regular file opens: a symbolic link at the last name (never followed), a folder, a pipe
// or a device gives NULL with errno EACCES, without waiting for a pipe's other end, and so
// does a file with another name (a hard link) in any mode that writes; such a file is
// left as it was.
// The mode's Microsoft-only letters (t, c, n, S, R, T, D, N) are dropped.
WINBASEAPI FILE* _fsopen(const char* fileName, const char* mode, int shareFlag);

// Case-insensitive comparisons in the "C" locale: ASCII letters compare as lower case,
// so "_" sorts before "a" and "A" alike. Results are < 0, 0 or > 0.
WINBASEAPI int _stricmp(const char* a, const char* b);
WINBASEAPI int _wcsicmp(const wchar_t* a, const wchar_t* b);

// Formats into buffer with the Microsoft meaning of the conversions: in this wide form %s
// and %c take wide arguments, %S, %C, %hs and %hc narrow ones; %I64d and friends are
// 64-bit. The result is always terminated. Returns the number of characters written;
// when the text does not fit (or the buffer is NULL or empty) the buffer is set to an
// empty string, errno to ERANGE or EINVAL, and the result is -1.
WINBASEAPI int swprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, ...);
WINBASEAPI int vswprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, va_list arguments);

// The C++ form that takes the size from the array.
template <size_t count>
inline int swprintf_s(wchar_t (&buffer)[count], const wchar_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int written = vswprintf_s(buffer, count, format, arguments);
  va_end(arguments);
  return written;
}

#define _countof(array) (sizeof(array) / sizeof((array)[0]))
