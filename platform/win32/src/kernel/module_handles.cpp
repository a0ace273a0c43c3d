// Module handles and names: GetModuleHandleExA, GetModuleFileNameA, GetProcAddress.
#include <dlfcn.h>
#include <string.h>

#include "library_loader.h"
#include "module_lookup.h"

namespace {

// A procName value below this is treated as an ordinal, a small integer in the pointer's place,
// rather than a string, and it is reported as not found.
constexpr uintptr_t kOrdinalLimit = 0x10000;

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

BOOL WINAPI GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE* module) {
  if (module == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *module = nullptr;
  const DWORD countFlags = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  // Pinning and leaving the count unchanged contradict each other, so asking for both is rejected.
  if ((flags & countFlags) == countFlags) return Fail(ERROR_INVALID_PARAMETER);
  HMODULE found;
  if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
    // With this flag, name is an address inside the module rather than a string.
    found = win32::ModuleContaining(name);
  } else {
    found = name == nullptr ? win32::ProgramModule() : win32::ModuleNamed(name);
  }
  if (found == nullptr) return Fail(ERROR_MOD_NOT_FOUND);
  // PinModule and AddModuleReference change only modules that LoadLibraryW loaded. For any other
  // module found here, neither call has an effect.
  if (flags & GET_MODULE_HANDLE_EX_FLAG_PIN) {
    win32::PinModule(found);
  } else if (!(flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) {
    win32::AddModuleReference(found);
  }
  *module = found;
  return TRUE;
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  char path[PATH_MAX];
  if (!win32::ModulePath(module, path)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const size_t length = strlen(path);
  // Truncates to size-1 characters plus a NUL and returns size. For example, a 10-character path
  // with size 8 yields 7 characters, a NUL and the value 8.
  if (length >= size) {
    memcpy(fileName, path, size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  memcpy(fileName, path, length + 1);
  return static_cast<DWORD>(length);
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName) {
  char path[PATH_MAX];
  if (reinterpret_cast<uintptr_t>(procName) < kOrdinalLimit || !win32::ModulePath(module, path)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  // The program is reached through dlopen(NULL). Any other module is reached with RTLD_NOLOAD,
  // which only finds a library that is already loaded; its extra reference is dropped by the
  // dlclose below.
  void* dlHandle = module == win32::ProgramModule() ? dlopen(nullptr, RTLD_LAZY) : dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
  if (dlHandle == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // A symbol that dlsym resolves into a different module, such as a dependency, is refused.
  const FARPROC symbol = win32::OwnSymbol(dlHandle, module, procName);
  dlclose(dlHandle);
  if (symbol == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
  return symbol;
}

BOOL WINAPI DisableThreadLibraryCalls(HMODULE module) {
  // Accepts any handle that is the load base of a loaded module and otherwise changes nothing.
  if (module == nullptr || win32::ModuleContaining(module) != module) return Fail(ERROR_INVALID_HANDLE);
  return TRUE;
}
