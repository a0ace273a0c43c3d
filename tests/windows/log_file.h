#pragma once
// The plug-in's diagnostic log as another reader in the same process sees it.
#include <string>
#include <vector>

// Every line of "C:\temp\VerdigoTool_debug.log" without its line end; empty when the file cannot be read.
std::vector<std::string> ReadLogLines();
