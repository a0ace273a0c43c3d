/*
 * Answers questions about loaded modules from the dynamic loader. dladdr() gives the module that
 * contains an address. dl_iterate_phdr() walks every loaded object so that a visitor can match one
 * by load base, by path or file name, or as the program itself, whose entry has no name. A
 * ModuleSearch carries the criteria in and the match out, and the walk stops at the first match.
 * OwnSymbol pairs dlsym() with ModuleContaining to keep only symbols defined in the given module.
 */
#include "module_lookup.h"

#include <dlfcn.h>
#include <link.h>
#include <string.h>
#include <unistd.h>

namespace {

// A module's load base is the start of its lowest loadable segment's first page; this
// is also what dladdr() reports as dli_fbase.
HMODULE LoadBase(const dl_phdr_info& info) {
  // With 4096-byte pages the mask clears the low 12 bits, so a p_vaddr of 0x1234 rounds down to
  // 0x1000.
  const ElfW(Addr) pageMask = ~static_cast<ElfW(Addr)>(getpagesize() - 1);
  // Starts at the largest address so that any PT_LOAD header lowers it.
  ElfW(Addr) lowest = ~ElfW(Addr){0};
  for (ElfW(Half) index = 0; index < info.dlpi_phnum; ++index) {
    const ElfW(Phdr)& header = info.dlpi_phdr[index];
    if (header.p_type == PT_LOAD && (header.p_vaddr & pageMask) < lowest) lowest = header.p_vaddr & pageMask;
  }
  // dlpi_addr is the load bias, which is added to the file's virtual addresses.
  return reinterpret_cast<HMODULE>(info.dlpi_addr + lowest);
}

const char* FileNamePart(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

bool IsProgram(const dl_phdr_info& info) { return info.dlpi_name == nullptr || info.dlpi_name[0] == '\0'; }

struct ModuleSearch {
  HMODULE wantedBase = nullptr;      // search by base ...
  const char* wantedName = nullptr;  // ... or by path or file name
  HMODULE foundBase = nullptr;
  const char* foundPath = nullptr;
  bool foundProgram = false;
};

int VisitModule(dl_phdr_info* info, size_t, void* searchPointer) {
  auto* search = static_cast<ModuleSearch*>(searchPointer);
  const HMODULE base = LoadBase(*info);
  // A name search compares the full path and then the last path component, and it never matches
  // the program. Without a name, a null base selects the program.
  const bool matches = search->wantedName != nullptr
                           ? !IsProgram(*info) && (strcmp(info->dlpi_name, search->wantedName) == 0 ||
                                                   strcmp(FileNamePart(info->dlpi_name), search->wantedName) == 0)
                           : (search->wantedBase == nullptr ? IsProgram(*info) : base == search->wantedBase);
  if (!matches) return 0;
  search->foundBase = base;
  search->foundPath = info->dlpi_name;
  search->foundProgram = IsProgram(*info);
  // Returning nonzero stops dl_iterate_phdr, so the first matching object wins.
  return 1;
}

struct NoteSearch {
  HMODULE wantedBase;
  win32::NoteSegmentVisitor visit;
  void* context;
  bool found = false;
};

int VisitModuleNotes(dl_phdr_info* info, size_t, void* searchPointer) {
  auto* search = static_cast<NoteSearch*>(searchPointer);
  if (LoadBase(*info) != search->wantedBase) return 0;
  for (ElfW(Half) index = 0; index < info->dlpi_phnum; ++index) {
    const ElfW(Phdr)& header = info->dlpi_phdr[index];
    if (header.p_type == PT_NOTE) {
      // p_vaddr is relative to the file, so the load bias is added to get the segment's address in
      // memory.
      search->visit(reinterpret_cast<const void*>(info->dlpi_addr + header.p_vaddr), header.p_memsz,
                    header.p_align, search->context);
    }
  }
  // Set even when the module has no note segments, so a false result means only that no module has
  // this base.
  search->found = true;
  return 1;
}

// The search is taken by value, and the copy the visitor filled in is returned.
ModuleSearch Find(ModuleSearch search) {
  dl_iterate_phdr(VisitModule, &search);
  return search;
}

}  // namespace

namespace win32 {

HMODULE ModuleContaining(const void* address) {
  Dl_info info;
  if (dladdr(address, &info) == 0) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE ModuleOfDlHandle(void* dlHandle) {
  link_map* map = nullptr;
  // l_ld is the module's dynamic section, which lies inside the module, so dladdr maps it to the
  // module's load base.
  if (dlinfo(dlHandle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return nullptr;
  return ModuleContaining(map->l_ld);
}

HMODULE ProgramModule() {
  ModuleSearch search;
  return Find(search).foundBase;
}

HMODULE ModuleNamed(const char* name) {
  ModuleSearch search;
  search.wantedName = name;
  return Find(search).foundBase;
}

bool ModulePath(HMODULE module, char (&path)[PATH_MAX]) {
  ModuleSearch search;
  search.wantedBase = module;
  search = Find(search);
  if (search.foundBase == nullptr) return false;
  if (search.foundProgram) {
    // The program's loader entry has no name, so its path comes from /proc/self/exe. readlink does
    // not add a NUL, which is why one byte is kept free for it.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length < 0) return false;
    path[length] = '\0';
    return true;
  }
  // A longer name is cut to PATH_MAX-1 characters.
  const size_t length = strnlen(search.foundPath, sizeof(path) - 1);
  memcpy(path, search.foundPath, length);
  path[length] = '\0';
  return true;
}

bool VisitNoteSegments(HMODULE module, NoteSegmentVisitor visit, void* context) {
  NoteSearch search{module, visit, context};
  dl_iterate_phdr(VisitModuleNotes, &search);
  return search.found;
}

FARPROC OwnSymbol(void* dlHandle, HMODULE module, const char* name) {
  void* symbol = dlsym(dlHandle, name);
  // dlsym on a handle also searches that object's dependencies, so a symbol found in another
  // module is discarded.
  if (symbol == nullptr || ModuleContaining(symbol) != module) return nullptr;
  return reinterpret_cast<FARPROC>(symbol);
}

}  // namespace win32
