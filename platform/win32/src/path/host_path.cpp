#include "host_path.h"

#include <ctype.h>
#include <win32_host.h>

#include <mutex>
#include <vector>

namespace {

constexpr int kDriveCount = 26;

std::mutex driveRootsLock;
std::string driveRoots[kDriveCount];

int DriveIndex(char driveLetter) {
  const int upper = toupper(static_cast<unsigned char>(driveLetter));
  return (upper >= 'A' && upper <= 'Z') ? upper - 'A' : -1;
}

std::string DriveRoot(int driveIndex) {
  std::lock_guard<std::mutex> guard(driveRootsLock);
  return driveRoots[driveIndex];
}

// Folder names below a drive's root, with "." dropped and ".." resolved lexically.
std::vector<std::string> FoldersBelowRoot(const std::string& pathBelowDrive) {
  std::vector<std::string> folders;
  size_t start = 0;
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
  const int driveIndex = DriveIndex(driveLetter);
  if (driveIndex < 0) return;
  std::lock_guard<std::mutex> guard(driveRootsLock);
  driveRoots[driveIndex] = hostFolder != nullptr ? hostFolder : "";
}

namespace win32 {

bool HostPathFromWindowsPath(const std::string& windowsPath, std::string* hostPath) {
  std::string path = windowsPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  const bool hasDrive = path.size() >= 2 && path[1] == ':' && DriveIndex(path[0]) >= 0;
  if (!hasDrive) {
    if (path.compare(0, 2, "//") == 0) return false;
    *hostPath = path;
    return true;
  }
  std::string root = DriveRoot(DriveIndex(path[0]));
  if (root.empty()) return false;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  for (const std::string& folder : FoldersBelowRoot(path.substr(2))) {
    if (root.back() != '/') root.push_back('/');
    root += folder;
  }
  *hostPath = root;
  return true;
}

bool HostPathFromWindowsPath(const wchar_t* windowsPath, std::string* hostPath) {
  return HostPathFromWindowsPath(Win32Utf8FromWide(windowsPath), hostPath);
}

}  // namespace win32
