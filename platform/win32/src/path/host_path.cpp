/*
 * Maps Windows paths onto host paths through a table of 26 drive roots, one per letter, guarded by
 * a single mutex. Win32SetDriveRoot records a host folder path for a letter, while
 * Win32HoldDriveRoot also keeps a duplicated descriptor of that folder. A drive path has its
 * backslashes turned into slashes and its "." and ".." names resolved lexically, never climbing
 * above the root. HostPathFromWindowsPath then joins the result to the root's path, whereas
 * OpenDriveRoot returns an open root descriptor plus the remainder for use with *at() calls. Paths
 * without a drive letter pass through unchanged, except ones starting with two slashes, which
 * fail.
 */
#include "host_path.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>
#include <win32_host.h>

#include <mutex>
#include <vector>

namespace {

constexpr int kDriveCount = 26;

struct DriveRoot {
  std::string path;
  int held = -1;  // the host's folder, held open; -1 when the drive is reached by its path
};

std::mutex driveRootsLock;
DriveRoot driveRoots[kDriveCount];

int DriveIndex(char driveLetter) {
  // The cast to unsigned char keeps toupper defined for non-ASCII bytes. For example, 'c' and 'C'
  // both give index 2.
  const int upper = toupper(static_cast<unsigned char>(driveLetter));
  return (upper >= 'A' && upper <= 'Z') ? upper - 'A' : -1;
}

std::string DriveRootPath(int driveIndex) {
  std::lock_guard<std::mutex> guard(driveRootsLock);
  return driveRoots[driveIndex].path;
}

// The root, open: a duplicate of the held folder (while the lock is held, so that no change of the mapping closes
// it meanwhile) or the folder its path names. -1 with errno when it cannot be opened.
int OpenRoot(int driveIndex) {
  std::lock_guard<std::mutex> guard(driveRootsLock);
  const DriveRoot& root = driveRoots[driveIndex];
  if (root.path.empty()) {
    errno = ENOENT;
    return -1;
  }
  // The root is duplicated so that the caller owns a descriptor it can close independently of the
  // table.
  if (root.held >= 0) return fcntl(root.held, F_DUPFD_CLOEXEC, 0);
  // O_PATH opens the folder only as a reference, usable as the base of *at() calls.
  return open(root.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

void MapDrive(char driveLetter, const char* hostFolder, int folderDescriptor) {
  const int driveIndex = DriveIndex(driveLetter);
  if (driveIndex < 0) return;
  // Duplicated before the lock is taken, and the caller keeps its own descriptor.
  const int held = folderDescriptor >= 0 ? fcntl(folderDescriptor, F_DUPFD_CLOEXEC, 0) : -1;
  std::lock_guard<std::mutex> guard(driveRootsLock);
  DriveRoot& root = driveRoots[driveIndex];
  // Any previously held descriptor is closed on every remap of the drive.
  if (root.held >= 0) close(root.held);
  root.path = hostFolder != nullptr ? hostFolder : "";
  // A null or empty folder unmaps the drive, and the new duplicate is then closed.
  root.held = root.path.empty() ? -1 : held;
  if (root.path.empty() && held >= 0) close(held);
}

bool HasDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && DriveIndex(path[0]) >= 0;
}

std::string WithSlashes(const std::string& windowsPath) {
  std::string path = windowsPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string Joined(const std::vector<std::string>& folders) {
  std::string joined;
  for (const std::string& folder : folders) joined += (joined.empty() ? "" : "/") + folder;
  return joined;
}

// Folder names below a drive's root, with "." dropped and ".." resolved lexically.
std::vector<std::string> FoldersBelowRoot(const std::string& pathBelowDrive) {
  std::vector<std::string> folders;
  size_t start = 0;
  // Using <= also processes the name after the last slash. For example, "a/./b/../c" gives
  // {"a","c"} and "../x" gives {"x"}, since ".." at the root is dropped.
  while (start <= pathBelowDrive.size()) {
    size_t end = pathBelowDrive.find('/', start);
    if (end == std::string::npos) end = pathBelowDrive.size();
    const std::string name = pathBelowDrive.substr(start, end - start);
    if (name == "..") {
      if (!folders.empty()) folders.pop_back();
    } else if (!name.empty() && name != ".") {
      folders.push_back(name);
    }
    start = end + 1;
  }
  return folders;
}

}  // namespace

void Win32SetDriveRoot(char driveLetter, const char* hostFolder) {
  MapDrive(driveLetter, hostFolder, -1);
}

void Win32HoldDriveRoot(char driveLetter, const char* hostFolder, int folderDescriptor) {
  MapDrive(driveLetter, hostFolder, folderDescriptor);
}

namespace win32 {

bool HostPathFromWindowsPath(const std::string& windowsPath, std::string* hostPath) {
  const std::string path = WithSlashes(windowsPath);
  if (!HasDrive(path)) {
    // Paths starting with two slashes, such as "//server/share", are not mapped.
    if (path.compare(0, 2, "//") == 0) return false;
    *hostPath = path;
    return true;
  }
  // HasDrive has already checked that the letter gives a valid index.
  std::string root = DriveRootPath(DriveIndex(path[0]));
  if (root.empty()) return false;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  const std::string below = Joined(FoldersBelowRoot(path.substr(2)));
  *hostPath = below.empty() ? root : root + (root.back() == '/' ? "" : "/") + below;
  return true;
}

int OpenDriveRoot(const std::string& windowsPath, std::string* below) {
  const std::string path = WithSlashes(windowsPath);
  if (!HasDrive(path)) {
    if (path.compare(0, 2, "//") == 0) {
      errno = ENOENT;
      return -1;
    }
    *below = path;
    // AT_FDCWD makes relative paths resolve against the current directory, while absolute paths
    // are used as they are.
    return AT_FDCWD;
  }
  *below = Joined(FoldersBelowRoot(path.substr(2)));
  // For an unmapped drive this returns -1 with errno set to ENOENT.
  return OpenRoot(DriveIndex(path[0]));
}

bool HostPathFromWindowsPath(const wchar_t* windowsPath, std::string* hostPath) {
  // The wide path is converted to UTF-8 and then mapped like a narrow one.
  return HostPathFromWindowsPath(Win32Utf8FromWide(windowsPath), hostPath);
}

}  // namespace win32
