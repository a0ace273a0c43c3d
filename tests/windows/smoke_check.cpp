#include "smoke_check.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {
int passedCount = 0;
int failedCount = 0;
}

void Check(bool passed, const std::string& name, const std::string& detail)
{
    if (passed) {
        ++passedCount;
        std::printf("PASS %s\n", name.c_str());
    } else {
        ++failedCount;
        std::printf("FAIL %s%s%s\n", name.c_str(), detail.empty() ? "" : " -- ", detail.c_str());
    }
    std::fflush(stdout);
}

int ReportTotals()
{
    std::printf("%d passed, %d failed\n", passedCount, failedCount);
    std::fflush(stdout);
    return failedCount;
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::vector<char> text(length > 0 ? length + 1 : 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    return text.data();
}

std::string Narrow(const wchar_t* text)
{
    if (!text) return "(null)";
    std::string narrow;
    for (; *text; ++text) narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
    return narrow;
}
