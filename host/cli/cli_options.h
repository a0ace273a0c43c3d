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
    std::string helpTopic;    // help COMMAND: the command asked about; empty for the whole help
};

// One line per command of the command line, then what each option means.
std::string UsageText();

// The usage of one of the command line's own commands (run, demo, ...) with what its arguments mean; empty for any
// other word.
std::string CommandLineHelp(const std::string& word);

// The command line's own commands, other spellings included, for naming the nearest one to a mistyped word.
std::vector<std::string> CommandLineNames();

// examples/demo.vds of the source tree this executable was built from.
std::string BundledDemoScript();

// `args` are the words after the program name; `executableDir` is where the module lies by default.
// Defaults: --out out/session (demo: out/demo), --drive-c OUT/drive_c, --module
// EXECUTABLE_DIR/VerdigoTool.dlo, demo --script the bundled examples/demo.vds. `COMMAND ... --help` (or -h) anywhere
// after the command asks for that command's usage, as `help COMMAND` does.
CliRequest ParseCommandLine(const std::vector<std::string>& args, const std::string& executableDir);

} // namespace verdigo::cli
