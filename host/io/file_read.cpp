#include "io/file_read.h"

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

std::string ReadWholeFile(const std::string& path, std::uintmax_t limit, const std::string& what)
{
    const auto fail = [&](const std::string& reason) -> FileReadError {
        return FileReadError("cannot read " + what + " " + path + ": " + reason);
    };
    // Non-blocking, so that opening a pipe with no writer does not wait for one.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) throw fail(std::strerror(errno));
    struct stat info {};
    if (fstat(file.Get(), &info) != 0) throw fail(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) throw fail("it is a folder");
    if (!S_ISREG(info.st_mode)) throw fail("it is not a regular file");
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > limit) throw fail("it holds more than " + DescribeBytes(limit));
    std::string bytes(static_cast<size_t>(size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw fail(std::strerror(errno));
        if (got == 0) break;   // cut short while we read: parse what is there
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace verdigo::host
