#include <errno.h>
#include <fcntl.h>
#include <share.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <string>

#include "../path/host_path.h"

namespace {

bool IsShareFlag(int shareFlag) {
  switch (shareFlag) {
    case _SH_DENYRW:
    case _SH_DENYWR:
    case _SH_DENYRD:
    case _SH_DENYNO:
    case _SH_SECURE:
      return true;
    default:
      return false;
  }
}

// The mode letters both runtimes read alike; the Microsoft-only ones (text mode, commit,
// caching hints) are dropped rather than given glibc's different meanings.
bool HostMode(const char* mode, std::string* hostMode) {
  if (strchr("rwa", mode[0]) == nullptr || mode[0] == '\0') return false;
  hostMode->clear();
  for (const char* letter = mode; *letter != '\0' && *letter != ','; ++letter) {
    if (strchr("rwa+bx", *letter) != nullptr) hostMode->push_back(*letter);
  }
  return true;
}

// The open(2) flags that fopen gives the same mode, but for the truncation of "w", which
// waits until the file is known to be one that may be written.
int OpenFlags(const std::string& hostMode) {
  const bool update = hostMode.find('+') != std::string::npos;
  int flags = update ? O_RDWR : hostMode[0] == 'r' ? O_RDONLY : O_WRONLY;
  if (hostMode[0] == 'w') flags |= O_CREAT;
  if (hostMode[0] == 'a') flags |= O_CREAT | O_APPEND;
  if (hostMode.find('x') != std::string::npos) flags |= O_EXCL;
  return flags;
}

FILE* FailWith(int error) {
  errno = error;
  return nullptr;
}

// Windows keeps no link, pipe or device under a file's name here, so its runtime answers
// such a name as one it may not open.
const int kNotAFileError = EACCES;

bool HoldsOtherThanAFile(const char* hostPath) {
  struct stat info {};
  return lstat(hostPath, &info) == 0 && !S_ISREG(info.st_mode);
}

// Why a descriptor that open() gave may not become the stream, or 0; a regular file
// blocks again as files do, and "w" empties it. A file with a second name (a hard link
// planted beside it) is written under neither: its other name may lie anywhere.
int RefusalOf(int fd, const std::string& hostMode) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return errno;
  const bool writes = hostMode[0] != 'r' || hostMode.find('+') != std::string::npos;
  if (!S_ISREG(info.st_mode) || (writes && info.st_nlink > 1)) return kNotAFileError;
  const int statusFlags = fcntl(fd, F_GETFL);
  if (statusFlags < 0 || fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) != 0) return errno;
  if (hostMode[0] == 'w' && ftruncate(fd, 0) != 0) return errno;
  return 0;
}

}  // namespace

// A name planted in the drive's folder must not lead elsewhere or stall the caller, so the
// open neither follows a link at the last name nor waits (a pipe with no reader would hold
// it for ever).
FILE* _fsopen(const char* fileName, const char* mode, int shareFlag) {
  std::string hostMode;
  if (fileName == nullptr || mode == nullptr || !IsShareFlag(shareFlag) || !HostMode(mode, &hostMode)) {
    return FailWith(EINVAL);
  }
  std::string hostPath;
  if (!win32::HostPathFromWindowsPath(fileName, &hostPath)) return FailWith(ENOENT);
  const int fd = open(hostPath.c_str(), OpenFlags(hostMode) | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (fd < 0) {
    const int error = errno;
    return FailWith(HoldsOtherThanAFile(hostPath.c_str()) ? kNotAFileError : error);
  }
  int error = RefusalOf(fd, hostMode);
  const std::string streamMode = hostMode.substr(0, 1) + (hostMode.find('+') != std::string::npos ? "+" : "");
  FILE* stream = error == 0 ? fdopen(fd, streamMode.c_str()) : nullptr;
  if (stream == nullptr) {
    if (error == 0) error = errno;
    close(fd);
    return FailWith(error);
  }
  return stream;
}
