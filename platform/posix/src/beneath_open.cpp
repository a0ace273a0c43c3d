#include "beneath_open.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <vector>

namespace posix {

namespace {

// The parts of `relative` that name something: "" and "." parts drop out. False when a part is "..".
bool Parts(const std::string& relative, std::vector<std::string>* parts)
{
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts->push_back(part);
        start = end + 1;
    }
    return true;
}

int FailWith(int error)
{
    errno = error;
    return -1;
}

// An O_PATH descriptor opened with O_NOFOLLOW may be the link itself: it is refused here as the other opens refuse
// one, and a folder that was asked for must be one.
int Checked(int descriptor, bool folder)
{
    struct stat info {};
    int error = 0;
    if (fstat(descriptor, &info) != 0) {
        error = errno;
    } else if (S_ISLNK(info.st_mode)) {
        error = ELOOP;
    } else if (folder && !S_ISDIR(info.st_mode)) {
        error = ENOTDIR;
    }
    if (error == 0) return descriptor;
    close(descriptor);
    return FailWith(error);
}

} // namespace

int OpenBeneathByWalk(int top, const std::string& relative, int flags, mode_t mode)
{
    std::vector<std::string> parts;
    if (!Parts(relative, &parts)) return FailWith(EXDEV);
    if (parts.empty()) return openat(top, ".", flags | O_CLOEXEC, mode);
    int folder = top;
    for (size_t k = 0; k + 1 < parts.size(); ++k) {
        const int next = openat(folder, parts[k].c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (folder != top) close(folder);
        if (next < 0) return -1;
        folder = Checked(next, true);
        if (folder < 0) return -1;
    }
    // With O_PATH and O_NOFOLLOW a link opens as itself, unless O_DIRECTORY refuses it first as no folder: the
    // check after the open tells the two apart.
    const int lastFlags = (flags & O_PATH) != 0 ? flags & ~O_DIRECTORY : flags;
    int opened = openat(folder, parts.back().c_str(), lastFlags | O_NOFOLLOW | O_CLOEXEC, mode);
    const int error = errno;
    if (folder != top) close(folder);
    if (opened < 0) return FailWith(error);
    if (flags & O_PATH) opened = Checked(opened, (flags & O_DIRECTORY) != 0);
    return opened;
}

int OpenBeneath(int top, const std::string& relative, int flags, mode_t mode)
{
    std::vector<std::string> parts;
    if (!Parts(relative, &parts)) return FailWith(EXDEV);
    open_how how {};
    how.flags = static_cast<__u64>(flags | O_CLOEXEC);
    // O_TMPFILE holds the bit of O_DIRECTORY: only the whole of it asks for a mode.
    how.mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const char* path = relative.empty() ? "." : relative.c_str();
    const long opened = syscall(SYS_openat2, top, path, &how, sizeof(how));
    // A sandbox may refuse a call it does not know as not permitted rather than as missing; the walk then says
    // whatever the system really has against the path.
    if (opened >= 0 || (errno != ENOSYS && errno != EPERM)) return static_cast<int>(opened);
    return OpenBeneathByWalk(top, relative, flags, mode);
}

} // namespace posix
