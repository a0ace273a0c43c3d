// verdigo-host: the headless host's command line. See UsageText() for the commands.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <signal.h>

#include "cli/cli_options.h"
#include "cli/command_list.h"
#include "cli/executable_path.h"
#include "cli/help_text.h"
#include "cli/session_entry.h"
#include "cli/session_folders.h"
#include "cli/standard_streams.h"
#include "script/script_error.h"

namespace {

using namespace verdigo;

void PrintHelp(const std::string& topic)
{
    script::CommandRegistry registry;
    script::ScriptRunner runner(registry);
    cli::RegisterAllCommands(registry, runner, nullptr);
    std::cout << cli::HelpText(topic, registry);
}

int Dispatch(const cli::CliRequest& request)
{
    switch (request.mode) {
    case cli::Mode::Help:
        PrintHelp(request.helpTopic);
        return EXIT_SUCCESS;
    case cli::Mode::Info:
        return cli::RunInfo(request.session.modulePath);
    case cli::Mode::Run:
    case cli::Mode::Demo:
        return cli::RunSession(request.session, cli::PrepareSessionFolders(request.session));
    }
    return EXIT_FAILURE;
}

int Run(int argc, char** argv)
{
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return Dispatch(cli::ParseCommandLine(args, cli::ExecutableDirectory()));
    } catch (const cli::UsageError& error) {
        std::cerr << cli::kErrorPrefix << error.what() << "\n" << cli::UsageText();
        return cli::kExitUsage;
    } catch (const std::exception& error) {
        std::cerr << cli::kErrorPrefix << script::ErrorReason(error) << "\n";
        return EXIT_FAILURE;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A file-size limit (ulimit -f) then fails the write that passes it with "File too large", which the run reports
    // and cleans up after, instead of ending the process with SIGXFSZ and leaving the partial file behind.
    signal(SIGXFSZ, SIG_IGN);
    if (!cli::OpenClosedStandardDescriptors()) {
        std::cerr << cli::kErrorPrefix << "cannot open /dev/null: " << std::strerror(errno) << "\n";
        return EXIT_FAILURE;
    }
    cli::StandardOutput output;
    return output.Close(Run(argc, argv));
}
