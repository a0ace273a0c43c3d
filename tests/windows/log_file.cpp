#include "log_file.h"

#include <windows.h>
#include <share.h>
#include <cstdio>

namespace {
const char* const kLogPath = "C:\\temp\\VerdigoTool_debug.log";
}

std::vector<std::string> ReadLogLines()
{
    std::vector<std::string> lines;
    // The module keeps the file open for writing; it shares it with readers.
    FILE* file = _fsopen(kLogPath, "r", _SH_DENYNO);
    if (!file) return lines;
    std::string line;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    std::fclose(file);
    return lines;
}
