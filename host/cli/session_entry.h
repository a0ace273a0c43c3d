#pragma once

#include <string>

#include "session/session.h"

namespace verdigo::cli {

// Exit status for bad command lines; success and failure use EXIT_SUCCESS and EXIT_FAILURE.
constexpr int kExitUsage = 2;

// Every error of the command line starts with this, so that it stands apart from a script's "FILE:LINE: " errors.
constexpr const char* kErrorPrefix = "verdigo-host: ";

struct SessionOptions {
    std::string scriptPath;
    std::string outDir;       // everything the session writes lands here
    std::string driveCDir;    // what Windows paths "C:\..." map to; the plug-in's log lands in its temp/ folder
    std::string modulePath;   // the plug-in module to load
};

// Prints what the module reports through its exports; returns the process exit status.
int RunInfo(const std::string& modulePath);

// Reads and checks the script, then makes the session's folders, loads the module and runs the script; returns the
// process exit status. A script that cannot be read or fails its checks makes no folder and no log.
int RunSession(const SessionOptions& options);

} // namespace verdigo::cli
