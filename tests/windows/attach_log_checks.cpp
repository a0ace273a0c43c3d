// The log file that DllMain starts in C:\temp while the module loads.
#include <windows.h>

#include <string>
#include <vector>

#include "log_file.h"
#include "smoke_check.h"
#include "smoke_checks.h"

// The first log line must name this module's handle and the second must record the installed
// handler, in that order. A line that is not there reads as "(missing)", so the check fails with a
// message instead of indexing past the end.
void CheckAttachLines(HMODULE module)
{
    const std::vector<std::string> lines = ReadLogLines();
    Check(!lines.empty(), "the log file C:\\temp\\VerdigoTool_debug.log exists and holds lines");
    const std::string expected[] = {
        Format("=== VerdigoTool DLL_PROCESS_ATTACH hInst=%p ===", static_cast<void*>(module)),
        "=== Vectored exception handler installed ===",
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const std::string actual = i < lines.size() ? lines[i] : "(missing)";
        Check(actual == expected[i], Format("log line %u is \"%s\"", unsigned(i + 1), expected[i].c_str()),
              "found \"" + actual + "\"");
    }
}
