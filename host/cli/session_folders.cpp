#include "cli/session_folders.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "io/folder_links.h"

namespace verdigo::cli {
namespace {

namespace fs = std::filesystem;

// The library's own text repeats itself and names the call; a user needs the folder and the system's reason.
std::runtime_error CannotMake(const std::string& what, const fs::path& folder, const std::string& reason)
{
    return std::runtime_error("cannot make " + what + " " + folder.string() + ": " + reason);
}

// The drive's folder, made if missing. One inside the output folder is reached from it without following a link,
// so that a folder of it swapped for a link after the check leads nowhere; one elsewhere is the runner's to name.
host::HeldFolder DriveFolder(const host::HeldFolder& out, const SessionOptions& options)
{
    const fs::path inside = host::PlaceBelow(options.outDir, options.driveCDir);
    return inside.empty() ? host::HeldFolder::MakeAt(options.driveCDir) : out.MakeBelow(inside.string());
}

} // namespace

host::SessionFolders PrepareSessionFolders(const SessionOptions& options)
{
    const std::string outWhat = "the output folder";
    const std::string tempWhat = "the plug-in's temp folder";
    std::unique_ptr<host::HeldFolder> out;
    try {
        out = std::make_unique<host::HeldFolder>(host::HeldFolder::MakeAt(options.outDir));
    } catch (const std::system_error& error) {
        throw CannotMake(outWhat, options.outDir, error.code().message());
    }
    // The drive's folders below the output folder (drive_c by default) are the run's own, as is its temp folder: a
    // link planted there would take the plug-in's log elsewhere, and making the folder would follow it. However the
    // drive's path is written, what of it lies below the output folder is checked.
    const fs::path drive(options.driveCDir);
    const fs::path temp = drive / "temp";
    try {
        fs::path link = host::FirstLinkInside(options.outDir, temp);
        if (link.empty()) link = host::FirstLinkBelow(drive, "temp");
        if (!link.empty()) throw CannotMake(tempWhat, temp, link.string() + " is a symbolic link");
        host::HeldFolder driveC = DriveFolder(*out, options);
        driveC.MakeBelow("temp");
        return host::SessionFolders{std::move(*out), std::move(driveC)};
    } catch (const std::system_error& error) {
        throw CannotMake(tempWhat, temp, error.code().message());
    }
}

} // namespace verdigo::cli
