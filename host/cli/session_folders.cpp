#include "cli/session_folders.h"

#include <filesystem>
#include <stdexcept>

namespace verdigo::cli {
namespace {

// The library's own text repeats itself and names the call; a user needs the folder and the system's reason.
void MakeFolder(const std::filesystem::path& folder, const std::string& what)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make " + what + " " + folder.string() + ": " + error.message());
}

} // namespace

void PrepareSessionFolders(const SessionOptions& options)
{
    MakeFolder(options.outDir, "the output folder");
    MakeFolder(std::filesystem::path(options.driveCDir) / "temp", "the plug-in's temp folder");
}

} // namespace verdigo::cli
