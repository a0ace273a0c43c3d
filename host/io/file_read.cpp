#include "io/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace verdigo::host {

namespace {

const std::uintmax_t kMiB = 1024 * 1024;
const std::uintmax_t kGiB = 1024 * kMiB;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::string DescribeBytes(std::uintmax_t bytes)
{
    if (bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GiB";
    if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

namespace {

// The first read takes the size the system names (plus one byte, to meet the end at once); a file whose size it does
// not name, as those under /proc, grows the buffer from here.
const size_t kFirstReadBytes = 64 * 1024;

const char* const kNotARegularFile = "it is not a regular file";

// Why open() refused the path: a link at its last name, when links are refused, is named as such rather than as
// the system's "Too many levels of symbolic links", and a socket, which no one opens, as what it is rather than as
// "No such device or address".
std::string OpenFailure(const std::string& path, LastLink link)
{
    const int error = errno;
    struct stat info {};
    if (error == ELOOP && link == LastLink::Refuse && lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        return "it is a symbolic link";
    }
    if (error == ENXIO && stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return kNotARegularFile;
    return std::strerror(error);
}

// A regular file open to read; anything else is refused with its reason.
class RegularFile {
public:
    RegularFile(const std::string& path, const std::string& what, LastLink link)
        : path_(path), what_(what),
          // Non-blocking, so that opening a pipe with no writer does not wait for one.
          file_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (link == LastLink::Refuse ? O_NOFOLLOW : 0)))
    {
        if (file_.Get() < 0) throw Fail(OpenFailure(path, link));
        if (fstat(file_.Get(), &info_) != 0) throw Fail(std::strerror(errno), FileReadStep::Size);
        if (S_ISDIR(info_.st_mode)) throw Fail("it is a folder");
        if (!S_ISREG(info_.st_mode)) throw Fail(kNotARegularFile);
        if (link == LastLink::Refuse && info_.st_nlink > 1) throw Fail("it has another name (a hard link)");
    }

    int Get() const { return file_.Get(); }
    std::uintmax_t NamedSize() const { return static_cast<std::uintmax_t>(info_.st_size); }
    FileReadError Fail(const std::string& reason, FileReadStep step = FileReadStep::Open) const
    {
        return FileReadError("cannot read " + what_ + " " + path_ + ": " + reason, reason, step);
    }

private:
    std::string path_;
    std::string what_;
    Descriptor file_;
    struct stat info_ {};
};

template <typename Bytes>
Bytes ReadWhole(const std::string& path, std::uintmax_t limit, const std::string& what, LastLink link)
{
    const RegularFile file(path, what, link);
    const auto tooLarge = [&] { return file.Fail("it holds more than " + DescribeBytes(limit)); };
    const std::uintmax_t named = file.NamedSize();
    if (named > limit) throw tooLarge();
    // Read to the end whatever the size said: one byte past the limit is enough to refuse the file.
    const std::uintmax_t most = limit + 1;
    Bytes bytes(static_cast<size_t>(std::min(std::max<std::uintmax_t>(named + 1, kFirstReadBytes), most)), 0);
    size_t done = 0;
    while (true) {
        if (done == bytes.size()) {
            if (done == most) break;
            bytes.resize(static_cast<size_t>(std::min<std::uintmax_t>(2 * std::uintmax_t(done), most)));
        }
        const ssize_t got = read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw file.Fail(std::strerror(errno), FileReadStep::Read);
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    if (done > limit) throw tooLarge();
    bytes.resize(done);
    return bytes;
}

} // namespace

std::string ReadWholeFile(const std::string& path, std::uintmax_t limit, const std::string& what, LastLink link)
{
    return ReadWhole<std::string>(path, limit, what, link);
}

std::vector<uint8_t> ReadWholeFileBytes(const std::string& path, std::uintmax_t limit, const std::string& what)
{
    return ReadWhole<std::vector<uint8_t>>(path, limit, what, LastLink::Follow);
}

std::uintmax_t RegularFileSize(const std::string& path, const std::string& what, LastLink link)
{
    return RegularFile(path, what, link).NamedSize();
}

} // namespace verdigo::host
