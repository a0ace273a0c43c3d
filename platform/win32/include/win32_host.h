// Controls of the Windows stand-in that only the host uses; the plug-in never includes this.
#pragma once

#include "win32/base_types.h"

// Maps the drive driveLetter ("C" for "C:\", either case) to hostFolder, so that
// "C:\temp\x.log" names hostFolder/temp/x.log. A NULL or empty hostFolder removes the
// mapping. Paths on drives without a mapping cannot be opened.
WINBASEAPI void Win32SetDriveRoot(char driveLetter, const char* hostFolder);
