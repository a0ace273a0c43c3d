#include <errno.h>
#include <fcntl.h>
#include <share.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <win32_host.h>
#include <windows.h>

#include <beneath_open.h>

#include <cstdint>
#include <map>
#include <mutex>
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

bool HoldsOtherThanAFile(int folder, const std::string& name) {
  struct stat info {};
  return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode);
}

// The folder that holds the file, open, and the file's name in it. On a mapped drive the folder is reached from the
// drive's root without following a link, so that a folder of the drive swapped for a link leads nowhere; a path
// without a drive is the caller's to choose. -1 with errno when the folder cannot be reached.
int OpenFolderOf(const char* fileName, std::string* name) {
  std::string below;
  const int root = win32::OpenDriveRoot(fileName, &below);
  if (root == -1) return -1;
  const size_t slash = below.rfind('/');
  *name = below.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::string folder = slash == std::string::npos ? "" : slash == 0 ? "/" : below.substr(0, slash);
  if (root == AT_FDCWD) return open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const int opened = posix::OpenBeneath(root, folder, O_PATH | O_DIRECTORY);
  const int error = errno;
  close(root);
  errno = error;
  return opened;
}

bool Writes(const std::string& hostMode) {
  return hostMode[0] != 'r' || hostMode.find('+') != std::string::npos;
}

// The first error that failed an open to write or a write of each file, by host path. A stream goes on after a
// failed write, as the Microsoft runtime's does, and a writer that could not open its file may try again later:
// neither says so to anyone, but whoever reads the file may ask.
std::mutex streamsLock;
std::map<std::string, int>& WriteErrors() {
  static std::map<std::string, int> errors;
  return errors;
}

// The host path of each stream's descriptor. The stream's cookie is the descriptor itself: a stream a writer never
// closes (the plug-in's log) leaves nothing of its own behind.
std::map<int, std::string>& StreamPaths() {
  static std::map<int, std::string> paths;
  return paths;
}

void NoteWriteError(const std::string& hostPath, int error) {
  const std::lock_guard<std::mutex> hold(streamsLock);
  int& first = WriteErrors()[hostPath];
  if (first == 0) first = error;
}

int DescriptorOf(void* cookie) {
  return static_cast<int>(reinterpret_cast<intptr_t>(cookie));
}

ssize_t ReadStream(void* cookie, char* buffer, size_t bytes) {
  ssize_t got = -1;
  do {
    got = read(DescriptorOf(cookie), buffer, bytes);
  } while (got < 0 && errno == EINTR);
  return got;
}

// Writes everything or fails: the C library takes a short count as a failure.
ssize_t WriteStream(void* cookie, const char* buffer, size_t bytes) {
  size_t done = 0;
  while (done < bytes) {
    const ssize_t written = write(DescriptorOf(cookie), buffer + done, bytes - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : EIO;
      std::string hostPath;
      {
        const std::lock_guard<std::mutex> hold(streamsLock);
        hostPath = StreamPaths()[DescriptorOf(cookie)];
      }
      NoteWriteError(hostPath, error);
      errno = error;
      return -1;
    }
    done += static_cast<size_t>(written);
  }
  return static_cast<ssize_t>(done);
}

int SeekStream(void* cookie, off64_t* offset, int whence) {
  const off_t position = lseek(DescriptorOf(cookie), *offset, whence);
  if (position < 0) return -1;
  *offset = position;
  return 0;
}

int CloseStream(void* cookie) {
  {
    const std::lock_guard<std::mutex> hold(streamsLock);
    StreamPaths().erase(DescriptorOf(cookie));
  }
  return close(DescriptorOf(cookie));
}

FILE* StreamOn(int fd, const std::string& hostPath, const std::string& streamMode) {
  {
    const std::lock_guard<std::mutex> hold(streamsLock);
    StreamPaths()[fd] = hostPath;
  }
  FILE* stream = fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), streamMode.c_str(),
                             {ReadStream, WriteStream, SeekStream, CloseStream});
  if (stream == nullptr) {
    const std::lock_guard<std::mutex> hold(streamsLock);
    StreamPaths().erase(fd);
    return nullptr;
  }
  // fileno() names the descriptor, as on Windows; the C library itself reaches the file only through the cookie.
  stream->_fileno = fd;
  return stream;
}

// Why a descriptor that open() gave may not become the stream, or 0; a regular file
// blocks again as files do, and "w" empties it. A file with a second name (a hard link
// planted beside it) is written under neither: its other name may lie anywhere. What the
// system fails here fails the text meant for the file as a write would.
int RefusalOf(int fd, const std::string& hostMode, const std::string& hostPath) {
  struct stat info {};
  const auto failed = [&] {
    const int error = errno;
    if (Writes(hostMode)) NoteWriteError(hostPath, error);
    return error;
  };
  if (fstat(fd, &info) != 0) return failed();
  if (!S_ISREG(info.st_mode) || (Writes(hostMode) && info.st_nlink > 1)) return kNotAFileError;
  const int statusFlags = fcntl(fd, F_GETFL);
  if (statusFlags < 0 || fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) != 0) return failed();
  if (hostMode[0] == 'w' && ftruncate(fd, 0) != 0) return failed();
  return 0;
}

}  // namespace

int Win32StreamWriteError(const char* windowsPath) {
  std::string hostPath;
  if (windowsPath == nullptr || !win32::HostPathFromWindowsPath(windowsPath, &hostPath)) return 0;
  const std::lock_guard<std::mutex> hold(streamsLock);
  const auto found = WriteErrors().find(hostPath);
  return found == WriteErrors().end() ? 0 : found->second;
}

// A name planted in the drive's folder must not lead elsewhere or stall the caller, so the
// open follows no link on the drive (the last name included) and does not wait (a pipe with
// no reader would hold it for ever).
FILE* _fsopen(const char* fileName, const char* mode, int shareFlag) {
  std::string hostMode;
  if (fileName == nullptr || mode == nullptr || !IsShareFlag(shareFlag) || !HostMode(mode, &hostMode)) {
    return FailWith(EINVAL);
  }
  std::string hostPath;
  if (!win32::HostPathFromWindowsPath(fileName, &hostPath)) return FailWith(ENOENT);
  std::string name;
  const int folder = OpenFolderOf(fileName, &name);
  if (folder < 0) {
    // A link on the way is refused for what it is; any other failure loses the text meant for the file.
    const int error = errno;
    if (error != ELOOP && Writes(hostMode)) NoteWriteError(hostPath, error);
    return FailWith(error);
  }
  const int fd = openat(folder, name.c_str(), OpenFlags(hostMode) | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (fd < 0) {
    const int error = errno;
    const bool other = HoldsOtherThanAFile(folder, name);
    close(folder);
    if (other) return FailWith(kNotAFileError);
    if (Writes(hostMode)) NoteWriteError(hostPath, error);
    return FailWith(error);
  }
  close(folder);
  int error = RefusalOf(fd, hostMode, hostPath);
  const std::string streamMode = hostMode.substr(0, 1) + (hostMode.find('+') != std::string::npos ? "+" : "");
  FILE* stream = error == 0 ? StreamOn(fd, hostPath, streamMode) : nullptr;
  if (stream == nullptr) {
    if (error == 0) error = errno;
    close(fd);
    return FailWith(error);
  }
  return stream;
}
