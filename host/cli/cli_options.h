#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "cli/session_entry.h"

namespace verdigo::cli {

// A command line that does not fit the usage; the reason is meant for the user.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Mode { Help, Info, Run, Demo };

struct CliRequest {
    Mode mode = Mode::Help;
    SessionOptions session;   // for Info only modulePath is used
};

extern const char* const kUsage;

// examples/demo.vds of the source tree this executable was built from.
std::string BundledDemoScript();

// `args` are the words after the program name; `executableDir` is where the module lies by default.
// Defaults: --out out/session (demo: out/demo), --drive-c OUT/drive_c, --module
// EXECUTABLE_DIR/VerdigoTool.dlo, demo --script the bundled examples/demo.vds.
CliRequest ParseCommandLine(const std::vector<std::string>& args, const std::string& executableDir);

} // namespace verdigo::cli
