#include "cli/session_folders.h"

#include <filesystem>

namespace verdigo::cli {

void PrepareSessionFolders(const SessionOptions& options)
{
    std::filesystem::create_directories(options.outDir);
    std::filesystem::create_directories(std::filesystem::path(options.driveCDir) / "temp");
}

} // namespace verdigo::cli
