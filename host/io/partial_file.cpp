#include "io/partial_file.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "io/file_write.h"
#include "io/interrupt_cleanup.h"

namespace verdigo::host {

namespace {

const char kPartialSuffix[] = ".partial";
// The dot in front, the dot before RANDOM, RANDOM and the suffix.
const std::size_t kPartialNameExtraBytes = 1 + 1 + kPartialNameRandomChars + sizeof(kPartialSuffix) - 1;
const mode_t kNewFileMode = 0666;
// What a file made to replace an older one has until it takes that file's permissions: none for anyone else.
const mode_t kReplacingFileMode = 0600;

std::string PartialName(const std::string& targetName, const std::string& random)
{
    return "." + targetName.substr(0, NAME_MAX - kPartialNameExtraBytes) + "." + random + kPartialSuffix;
}

// The older file at the target, if it is a regular file (a link there is replaced, and gives nothing). A check
// that cannot run fails the write: the older file may be private.
bool OlderFile(int folder, const std::string& name, struct stat* older)
{
    if (fstatat(folder, name.c_str(), older, AT_SYMLINK_NOFOLLOW) == 0) return S_ISREG(older->st_mode);
    if (errno == ENOENT) return false;
    throw std::system_error(errno, std::generic_category());
}

// Gives the new file the older one's owner, group and permissions, in that order (a change of owner may clear the
// set-user-id bit). Only a privileged process may give a file away: the owner stays its writer's when the system
// does not allow it, while the group (where the writer belongs to it) and the permissions hold.
void TakeOver(int descriptor, const struct stat& older)
{
    const auto failed = [](int result) { return result != 0 && errno != EPERM; };
    if (fchown(descriptor, older.st_uid, older.st_gid) != 0 &&
        (errno != EPERM || failed(fchown(descriptor, static_cast<uid_t>(-1), older.st_gid)))) {
        throw std::system_error(errno, std::generic_category());
    }
    if (fchmod(descriptor, older.st_mode & 07777) != 0) throw std::system_error(errno, std::generic_category());
}

} // namespace

std::string DrawRandomPartialName()
{
    static const char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned char bytes[kPartialNameRandomChars];
    ssize_t got = -1;
    do {
        got = getrandom(bytes, sizeof(bytes), 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof(bytes))) {
        throw std::system_error(errno, std::generic_category(), "cannot draw a random file name");
    }
    std::string name;
    for (const unsigned char byte : bytes) name += kAlphabet[byte % (sizeof(kAlphabet) - 1)];
    return name;
}

PartialFile::PartialFile(const FileTarget& target, const PartialNameDraw& draw) : shown_(target.shown)
{
    const std::filesystem::path inside(target.inside);
    folderInside_ = inside.parent_path().string();
    name_ = inside.filename().string();
    try {
        top_ = std::make_unique<HeldFolder>(target.top.Below(""));
    } catch (const std::system_error& error) {
        throw CannotWrite(shown_, error.code().value());
    }
    Create(draw);
}

PartialFile::PartialFile(const std::string& target, const PartialNameDraw& draw) : shown_(target)
{
    const std::filesystem::path path(target);
    name_ = path.filename().string();
    try {
        top_ = std::make_unique<HeldFolder>(HeldFolder::OpenAt(path.has_parent_path() ? path.parent_path() : "."));
    } catch (const std::system_error& error) {
        throw CannotWrite(shown_, error.code().value());
    }
    Create(draw);
}

void PartialFile::Create(const PartialNameDraw& draw)
{
    struct stat older {};
    bool replaces = false;
    try {
        folder_ = std::make_unique<HeldFolder>(top_->Below(folderInside_));
        replaces = OlderFile(folder_->Descriptor(), name_, &older);
    } catch (const std::system_error& error) {
        throw CannotWrite(shown_, error.code().value());
    }
    const HeldInterrupts held;
    for (int tried = 0; tried < kPartialNameTries; ++tried) {
        partialName_ = PartialName(name_, draw());
        // O_EXCL creates the name or fails: it never opens what is there, not even through a link.
        descriptor_ = openat(folder_->Descriptor(), partialName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                             replaces ? kReplacingFileMode : kNewFileMode);
        if (descriptor_ >= 0) {
            try {
                removedOnInterrupt_ = std::make_unique<RemovedOnInterrupt>(folder_->Descriptor(), partialName_.c_str());
                if (replaces) TakeOver(descriptor_, older);
            } catch (const std::system_error& error) {
                Abandon(CannotWrite(shown_, error.code().value()));
            } catch (...) {
                // The destructor of an object never made does not run: the file is removed here.
                Discard();
                throw;
            }
            return;
        }
        const int error = errno;
        partialName_.clear();   // not ours
        if (error != EEXIST) throw CannotWrite(shown_, error);
    }
    throw CannotWrite(shown_, EEXIST);
}

int PartialFile::Discard()
{
    if (committed_ || partialName_.empty()) return 0;
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
    const int error = unlinkat(folder_->Descriptor(), partialName_.c_str(), 0) == 0 ? 0 : errno;
    partialName_.clear();
    removedOnInterrupt_.reset();
    return error;
}

void PartialFile::Abandon(const FileWriteError& failure)
{
    const std::string path = Path();
    const int error = Discard();
    if (error == 0) throw failure;
    throw FileWriteError(std::string(failure.what()) + "; its partial file " + path +
                         " could not be removed: " + std::strerror(error));
}

PartialFile::~PartialFile()
{
    const HeldInterrupts held;
    Discard();
}

std::string PartialFile::Path() const
{
    return (std::filesystem::path(folder_->Path()) / partialName_).string();
}

void PartialFile::Commit()
{
    const HeldInterrupts held;
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // The system may report a failed write only at the close (on a network file system, for one).
    if (close(descriptor) != 0) throw CannotWrite(shown_, errno);
    try {
        // A folder moved away while the file was written may lie anywhere now.
        if (!top_->Below(folderInside_).IsSameFolder(*folder_)) throw CannotWrite(shown_, ENOENT);
    } catch (const std::system_error& error) {
        throw CannotWrite(shown_, error.code().value());
    }
    const int folder = folder_->Descriptor();
    if (renameat(folder, partialName_.c_str(), folder, name_.c_str()) != 0) throw CannotWrite(shown_, errno);
    committed_ = true;
    removedOnInterrupt_.reset();
}

} // namespace verdigo::host
