/*
 * Holds folders as O_PATH descriptors, so later opens and mkdirs go relative to a descriptor
 * rather than a path. OpenAt and MakeAt start from a path; Below and MakeBelow step onward from a
 * held descriptor through posix::OpenBeneath. A move hands the descriptor over and sets the
 * source's to -1, so only one object closes it.
 */
#include "io/held_folder.h"

#include <beneath_open.h>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace verdigo::host {

namespace {

// Folders are held only to reach what lies in them: O_PATH needs no permission to read the folder.
const int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
// The process's umask still takes its bits away from this mode.
const mode_t kNewFolderMode = 0777;

[[noreturn]] void ThrowErrno(int error)
{
    throw std::system_error(error, std::generic_category());
}

// mkdirat, where a name already taken is no failure: whether it is a folder shows when it is opened.
void MakeOne(int folder, const std::string& name)
{
    if (mkdirat(folder, name.c_str(), kNewFolderMode) != 0 && errno != EEXIST) ThrowErrno(errno);
}

std::string Joined(const std::string& path, const std::string& relative)
{
    return relative.empty() ? path : (std::filesystem::path(path) / relative).string();
}

} // namespace

HeldFolder HeldFolder::OpenAt(const std::string& path)
{
    const int descriptor = open(path.c_str(), kFolderFlags);
    if (descriptor < 0) ThrowErrno(errno);
    return HeldFolder(descriptor, path);
}

HeldFolder HeldFolder::MakeAt(const std::string& path)
{
    // Prefixes are made in order, "./a" then "./a/b" for "a/b", each from the working folder.
    // EEXIST is ignored; OpenAt then fails if a taken name is not a folder.
    std::filesystem::path made = std::filesystem::path(path).is_absolute() ? "/" : ".";
    for (const std::filesystem::path& part : std::filesystem::path(path).relative_path()) {
        made /= part;
        // These parts stay in `made`, so later prefixes still pass through them.
        if (part.empty() || part == "." || part == "..") continue;
        MakeOne(AT_FDCWD, made.string());
    }
    return OpenAt(path);
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept : descriptor_(other.descriptor_), path_(std::move(other.path_))
{
    other.descriptor_ = -1;
}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept
{
    if (this != &other) {
        // The descriptor held until now is closed first, or it would stay open with nothing to
        // close it.
        if (descriptor_ >= 0) close(descriptor_);
        descriptor_ = other.descriptor_;
        path_ = std::move(other.path_);
        other.descriptor_ = -1;
    }
    return *this;
}

HeldFolder::~HeldFolder()
{
    if (descriptor_ >= 0) close(descriptor_);
}

HeldFolder HeldFolder::Below(const std::string& relative) const
{
    const int descriptor = posix::OpenBeneath(descriptor_, relative, kFolderFlags);
    if (descriptor < 0) ThrowErrno(errno);
    return HeldFolder(descriptor, Joined(path_, relative));
}

HeldFolder HeldFolder::MakeBelow(const std::string& relative) const
{
    // A second descriptor on this folder, so reassigning `folder` never closes this object's own.
    HeldFolder folder = Below("");
    for (const std::filesystem::path& part : std::filesystem::path(relative)) {
        if (part.empty() || part == ".") continue;
        // Each part is made inside the folder held for the part before, then reached with Below.
        MakeOne(folder.descriptor_, part.string());
        folder = folder.Below(part.string());
    }
    return folder;
}

bool HeldFolder::IsSameFolder(const HeldFolder& other) const
{
    struct stat mine {};
    struct stat theirs {};
    if (fstat(descriptor_, &mine) != 0) ThrowErrno(errno);
    if (fstat(other.descriptor_, &theirs) != 0) ThrowErrno(errno);
    // Device and inode together name one object.
    return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

} // namespace verdigo::host
