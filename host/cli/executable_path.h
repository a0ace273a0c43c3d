#pragma once

#include <string>

namespace verdigo::cli {

// The folder that holds the running executable (the module is looked for there, as Windows does).
std::string ExecutableDirectory();

} // namespace verdigo::cli
