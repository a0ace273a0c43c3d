#include "cli/session_folders.h"

#include <filesystem>
#include <stdexcept>

#include "io/folder_links.h"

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
    namespace fs = std::filesystem;
    MakeFolder(options.outDir, "the output folder");
    // The drive's folders below the output folder (drive_c by default) are the run's own, as is its temp folder: a
    // link planted there would take the plug-in's log elsewhere, and making the folder would follow it. However the
    // drive's path is written, what of it lies below the output folder is checked.
    const fs::path drive(options.driveCDir);
    const fs::path temp = drive / "temp";
    fs::path link = host::FirstLinkInside(options.outDir, temp);
    if (link.empty()) link = host::FirstLinkBelow(drive, "temp");
    if (!link.empty()) {
        throw std::runtime_error("cannot make the plug-in's temp folder " + temp.string() + ": " + link.string() +
                                 " is a symbolic link");
    }
    MakeFolder(temp, "the plug-in's temp folder");
}

} // namespace verdigo::cli
