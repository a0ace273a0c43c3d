// Loads VerdigoTool.dlo from the program's own folder with LoadLibraryW, as the host does, and checks what a
// Windows loader and a Windows process see of it. Exit status: 0 when every check passed.
#include <windows.h>

#include <cstring>
#include <string>

#include "smoke_check.h"
#include "smoke_checks.h"

namespace {

const wchar_t* const kModuleName = L"VerdigoTool.dlo";
const char* const kWithoutRendererOption = "--without-renderer";

std::wstring ModulePathBesideProgram()
{
    wchar_t programPath[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, programPath, MAX_PATH);
    std::wstring path = programPath;
    path.erase(path.find_last_of(L'\\') + 1);
    return path + kModuleName;
}

} // namespace

// With --without-renderer the program runs from a folder that holds no renderer module and checks only that the
// plug-in works there; otherwise it checks everything, the renderer's binding included.
int main(int argc, char** argv)
{
    const bool rendererInstalled = !(argc > 1 && std::strcmp(argv[1], kWithoutRendererOption) == 0);
    const std::wstring path = ModulePathBesideProgram();
    HMODULE module = LoadLibraryW(path.c_str());
    Check(module != nullptr, "LoadLibraryW loads " + Narrow(path.c_str()), Format("error %lu", GetLastError()));
    if (module && !rendererInstalled) {
        CheckRendererBinding(module, rendererInstalled);
    } else if (module) {
        CheckAttachLines(module);
        CheckExports(module);
        CheckRendererBinding(module, rendererInstalled);
        CheckResources(module);
        CheckCrashReports();
        CheckUnload(module);
    }
    return ReportTotals() == 0 ? 0 : 1;
}
