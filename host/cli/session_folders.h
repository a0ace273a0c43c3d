#pragma once

#include "cli/session_entry.h"
#include "session/session.h"

namespace verdigo::cli {

// Creates the output folder and drive_c/temp (where the plug-in's debug log lands) before the session starts, and
// holds the output folder and the drive's folder from then on. Throws std::runtime_error "cannot make ... PATH:
// REASON" when a folder cannot be made (REASON the system's, of the call that failed), or when a folder the run
// makes below the output folder or the drive is a symbolic link.
host::SessionFolders PrepareSessionFolders(const SessionOptions& options);

} // namespace verdigo::cli
