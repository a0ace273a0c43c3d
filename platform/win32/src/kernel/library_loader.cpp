// LoadLibraryW and FreeLibrary over dlopen()/dlclose(). Each module loaded here keeps one
// dlopen() handle and its own Windows-style reference count; DllMain runs on the first
// load and before the last reference goes. A recursive "loader lock" serialises loads,
// unloads and the DllMain calls, and lets a DllMain load further modules.
#include "library_loader.h"

#include <dlfcn.h>
#include <stdio.h>

#include <map>
#include <mutex>
#include <string>

#include "../path/host_path.h"
#include "module_lookup.h"

namespace {

typedef BOOL(WINAPI* DllEntryPoint)(HINSTANCE, DWORD, LPVOID);

struct LoadedModule {
  void* dlHandle = nullptr;
  DllEntryPoint entryPoint = nullptr;  // NULL when the module has no DllMain
  int references = 0;
  bool pinned = false;
};

std::recursive_mutex loaderLock;
std::map<HMODULE, LoadedModule> loadedModules;

void Notify(const LoadedModule& loaded, HMODULE module, DWORD reason) {
  if (loaded.entryPoint != nullptr) loaded.entryPoint(module, reason, nullptr);
}

}  // namespace

namespace win32 {

void AddModuleReference(HMODULE module) {
  std::lock_guard<std::recursive_mutex> guard(loaderLock);
  auto found = loadedModules.find(module);
  if (found != loadedModules.end()) ++found->second.references;
}

void PinModule(HMODULE module) {
  std::lock_guard<std::recursive_mutex> guard(loaderLock);
  auto found = loadedModules.find(module);
  if (found != loadedModules.end()) found->second.pinned = true;
}

}  // namespace win32

HMODULE WINAPI LoadLibraryW(LPCWSTR path) {
  std::string hostPath;
  if (path == nullptr || !win32::HostPathFromWindowsPath(path, &hostPath)) {
    SetLastError(path == nullptr ? ERROR_INVALID_PARAMETER : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(loaderLock);
  void* dlHandle = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (dlHandle == nullptr) {
    // Windows gives only an error code; the loader's reason is what a developer needs here.
    fprintf(stderr, "LoadLibraryW: %s\n", dlerror());
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const HMODULE module = win32::ModuleOfDlHandle(dlHandle);
  auto found = loadedModules.find(module);
  if (found != loadedModules.end()) {
    dlclose(dlHandle);  // the module keeps the handle of its first load
    ++found->second.references;
    return module;
  }
  LoadedModule loaded;
  loaded.dlHandle = dlHandle;
  // Through void (*)(void), the function pointer type that converts to any other without a warning.
  loaded.entryPoint = reinterpret_cast<DllEntryPoint>(
      reinterpret_cast<void (*)()>(win32::OwnSymbol(dlHandle, module, "DllMain")));
  loaded.references = 1;
  loadedModules[module] = loaded;
  if (loaded.entryPoint != nullptr && !loaded.entryPoint(module, DLL_PROCESS_ATTACH, nullptr)) {
    Notify(loaded, module, DLL_PROCESS_DETACH);
    loadedModules.erase(module);
    dlclose(dlHandle);
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  return module;
}

BOOL WINAPI FreeLibrary(HMODULE module) {
  std::lock_guard<std::recursive_mutex> guard(loaderLock);
  auto found = loadedModules.find(module);
  if (found == loadedModules.end()) {
    if (module != nullptr && win32::ModuleContaining(module) == module) return TRUE;  // not ours to unload
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  LoadedModule& loaded = found->second;
  if (loaded.pinned || --loaded.references > 0) return TRUE;
  Notify(loaded, module, DLL_PROCESS_DETACH);
  void* dlHandle = loaded.dlHandle;
  loadedModules.erase(found);
  dlclose(dlHandle);
  return TRUE;
}
