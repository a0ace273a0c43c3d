#pragma once
// Where the files of a session go. Every command that writes a file names it relative to the output folder (--out)
// and writes it through WriteOutputFile, so that one rule holds for all of them: the name may not climb out of the
// folder ("../x") nor be absolute, and the summary lists exactly the files this run wrote.
#include <functional>
#include <ostream>
#include <string>

#include "script/command.h"
#include "session/session.h"

namespace verdigo::host {

// The path of a file that a command writes: NAME inside `outDir`. Throws ScriptError, named after `command`, for an
// empty or absolute NAME, one that holds a NUL byte, one that leads out of the folder, one that names the folder
// itself or a folder in it, and one that leads through a link inside it.
std::string OutputPath(const std::string& outDir, const std::string& command, const std::string& name);

// The path of a file that a command reads: a relative NAME under the same rule as OutputPath, an absolute one as it
// stands.
std::string InputPath(const std::string& outDir, const std::string& command, const std::string& name);

// Has `write` write the file named by the command's positional argument `argIndex` at its output path, and keeps
// the path for the summary. `write` writes to a partial file beside the target, which then replaces the target
// whole (io/file_write.h): a write that fails leaves no partial file and an older file at the target as it was. A
// failed write, or a std::runtime_error from `write`, fails the line with the command's name in front.
void WriteOutputFile(Session& session, const script::Command& command, std::size_t argIndex,
                     const std::function<void(std::ostream& out)>& write);

} // namespace verdigo::host
