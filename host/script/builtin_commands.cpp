/*
 * Registers the commands the language itself provides, each rejecting stray named arguments before
 * it acts; the handlers hold `out` and `runner` by reference, so both must stay alive while these
 * commands can run.
 */
#include "script/builtin_commands.h"

namespace verdigo::script {

void RegisterBuiltinCommands(CommandRegistry& registry, ScriptRunner& runner, std::ostream& out)
{
    registry.Register("echo", "echo TEXT...", [&out](const Command& command) {
        command.RejectUnknownNamed({});
        std::string text;
        // With no arguments the line printed is empty.
        for (const std::string& argument : command.positional) text += (text.empty() ? "" : " ") + argument;
        out << text << std::endl;   // flushed, so it interleaves with stderr in order
    });
    registry.Register(ScriptRunner::kIncludeCommand, std::string(ScriptRunner::kIncludeCommand) + " FILE", [&runner](const Command& command) {
        command.RequireArgCount(1);
        command.RejectUnknownNamed({});
        runner.Include(command, command.Text(0, "file"));
    });
}

} // namespace verdigo::script
