// Windows paths to host paths, through the drive mapping the host sets up.
#pragma once

#include <string>

namespace win32 {

// "X:\a\b" on a mapped drive becomes "<root of X>/a/b": backslashes separate folders, "."
// is dropped and ".." never climbs above the drive's root (as on Windows, where "C:\.."
// is "C:\"). Paths without a drive letter only have their backslashes turned into
// slashes. Returns false for an unmapped drive and for network (UNC) paths.
bool HostPathFromWindowsPath(const std::string& windowsPath, std::string* hostPath);

// For a path on a mapped drive, opens the drive's root folder (the held one, or the one its path names) and gives the
// folders and file below it ("temp/x.log"); the caller closes the descriptor. For a path without a drive letter,
// gives it with slashes and returns AT_FDCWD. -1 with errno for an unmapped drive or a network path (ENOENT) and
// a root that cannot be opened.
int OpenDriveRoot(const std::string& windowsPath, std::string* below);

// The same for a wide path, whose characters are stored as UTF-8 on the host.
bool HostPathFromWindowsPath(const wchar_t* windowsPath, std::string* hostPath);

}  // namespace win32
