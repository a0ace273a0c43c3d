#pragma once
// A small harness for the Wine smoke test: every check prints one line, the run closes with the totals.
#include <string>

void Check(bool passed, const std::string& name, const std::string& detail = std::string());
// Prints "N passed, N failed" and returns the number of failed checks.
int ReportTotals();

// printf into a std::string, for check names and details.
std::string Format(const char* format, ...);
// A wide string shown in a narrow line (the texts checked here are ASCII).
std::string Narrow(const wchar_t* text);
