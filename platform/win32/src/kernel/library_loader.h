// Reference counts of the modules that LoadLibraryW loaded.
#pragma once

#include <windows.h>

namespace win32 {

// Adds a reference to a module LoadLibraryW loaded; modules loaded otherwise are not
// counted (they stay loaded for the life of the process).
void AddModuleReference(HMODULE module);
// Keeps a module LoadLibraryW loaded until the process ends.
void PinModule(HMODULE module);

}  // namespace win32
