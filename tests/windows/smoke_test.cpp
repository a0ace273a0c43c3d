// Loads VerdigoTool.dlo from the program's own folder with LoadLibraryW, as the host does, and checks what a
// Windows loader and a Windows process see of it. Exit status: 0 when every check passed.
#include <windows.h>

#include <string>

#include "smoke_check.h"
#include "smoke_checks.h"

namespace {

const wchar_t* const kModuleName = L"VerdigoTool.dlo";

std::wstring ModulePathBesideProgram()
{
    wchar_t programPath[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, programPath, MAX_PATH);
    std::wstring path = programPath;
    path.erase(path.find_last_of(L'\\') + 1);
    return path + kModuleName;
}

} // namespace

int main()
{
    const std::wstring path = ModulePathBesideProgram();
    HMODULE module = LoadLibraryW(path.c_str());
    Check(module != nullptr, "LoadLibraryW loads " + Narrow(path.c_str()), Format("error %lu", GetLastError()));
    if (module) {
        CheckAttachLines(module);
        CheckExports(module);
        CheckResources(module);
        CheckCrashReports();
        CheckUnload(module);
    }
    return ReportTotals() == 0 ? 0 : 1;
}
