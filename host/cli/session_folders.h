#pragma once

#include "cli/session_entry.h"

namespace verdigo::cli {

// Creates the output folder and drive_c/temp (where the plug-in's debug log lands) before the
// session starts. Throws std::runtime_error "cannot make ... PATH: REASON" when a folder cannot be made, or when a
// folder the run makes below the output folder or the drive is a symbolic link.
void PrepareSessionFolders(const SessionOptions& options);

} // namespace verdigo::cli
