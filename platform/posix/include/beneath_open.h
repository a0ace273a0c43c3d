// Opening a file below a folder that is held open, never leaving it: a folder named once and then swapped for a
// link, while the process runs, leads nowhere. A path checked once and then trusted can be turned elsewhere
// between the check and the open; a descriptor cannot.
#pragma once

#include <sys/types.h>

#include <string>

namespace posix {

// Opens `relative` ("a/b/c", or "" and "." for the folder itself) below the open folder `top`, as openat() does
// with `flags` and `mode`, but reaches every part without following a symbolic link: a link anywhere on the way,
// the last part included, fails with ELOOP, and a ".." part with EXDEV. Uses openat2() with RESOLVE_BENEATH and
// RESOLVE_NO_SYMLINKS where the kernel has it, and OpenBeneathByWalk where it does not. Returns the descriptor
// (close-on-exec), or -1 with errno set.
int OpenBeneath(int top, const std::string& relative, int flags, mode_t mode = 0);

// The same, one part at a time: each folder on the way is opened with O_NOFOLLOW from the one before.
int OpenBeneathByWalk(int top, const std::string& relative, int flags, mode_t mode = 0);

} // namespace posix
