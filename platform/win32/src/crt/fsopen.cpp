#include <errno.h>
#include <share.h>
#include <string.h>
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

FILE* FailWith(int error) {
  errno = error;
  return nullptr;
}

}  // namespace

FILE* _fsopen(const char* fileName, const char* mode, int shareFlag) {
  std::string hostMode;
  if (fileName == nullptr || mode == nullptr || !IsShareFlag(shareFlag) || !HostMode(mode, &hostMode)) {
    return FailWith(EINVAL);
  }
  std::string hostPath;
  if (!win32::HostPathFromWindowsPath(fileName, &hostPath)) return FailWith(ENOENT);
  return fopen(hostPath.c_str(), hostMode.c_str());
}
