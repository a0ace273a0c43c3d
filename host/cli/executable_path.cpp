/*
 * Finds the running executable's folder by resolving the Linux /proc/self/exe link.
 */
#include "cli/executable_path.h"

#include <filesystem>

namespace verdigo::cli {

std::string ExecutableDirectory()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

} // namespace verdigo::cli
