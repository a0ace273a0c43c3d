#include "io/partial_file.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <sys/random.h>
#include <system_error>
#include <unistd.h>

#include "io/file_write.h"
#include "io/interrupt_cleanup.h"

namespace verdigo::host {

namespace {

const char kPartialSuffix[] = ".partial";
// The dot in front, the dot before RANDOM, RANDOM and the suffix.
const std::size_t kPartialNameExtraBytes = 1 + 1 + kPartialNameRandomChars + sizeof(kPartialSuffix) - 1;

std::string PartialName(const std::string& targetName, const std::string& random)
{
    return "." + targetName.substr(0, NAME_MAX - kPartialNameExtraBytes) + "." + random + kPartialSuffix;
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

PartialFile::PartialFile(const std::string& target, const PartialNameDraw& draw) : target_(target)
{
    const std::filesystem::path targetPath(target);
    const HeldInterrupts held;
    for (int tried = 0; tried < kPartialNameTries; ++tried) {
        path_ = (targetPath.parent_path() / PartialName(targetPath.filename().string(), draw())).string();
        // O_EXCL creates the name or fails: it never opens what is there, not even through a link.
        descriptor_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ >= 0) {
            try {
                removedOnInterrupt_ = std::make_unique<RemovedOnInterrupt>(path_.c_str());
            } catch (...) {
                // The destructor of an object never made does not run: the file is removed here.
                close(descriptor_);
                unlink(path_.c_str());
                throw;
            }
            return;
        }
        if (errno != EEXIST) throw CannotWrite(target_, errno);
    }
    throw CannotWrite(target_, EEXIST);
}

PartialFile::~PartialFile()
{
    const HeldInterrupts held;
    if (descriptor_ >= 0) close(descriptor_);
    if (!committed_) unlink(path_.c_str());
    removedOnInterrupt_.reset();
}

void PartialFile::Commit()
{
    const HeldInterrupts held;
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // The system may report a failed write only at the close (on a network file system, for one).
    if (close(descriptor) != 0) throw CannotWrite(target_, errno);
    if (rename(path_.c_str(), target_.c_str()) != 0) throw CannotWrite(target_, errno);
    committed_ = true;
    removedOnInterrupt_.reset();
}

} // namespace verdigo::host
