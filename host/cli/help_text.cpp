/*
 * Builds the text of the help command. With no topic it gives the usage, every registered
 * session-script command and where to read the language guide. With a topic it gives the help of a
 * command-line command, else of a script command, else a usage error.
 */
#include "cli/help_text.h"

#include <vector>

#include "cli/cli_options.h"
#include "script/nearest_name.h"

namespace verdigo::cli {
namespace {

std::string GuideLine(const std::string& what)
{
    return what + ": " + kLanguageGuide + "\n";
}

std::string ScriptCommandHelp(const script::CommandInfo& info)
{
    return "usage (a session-script line): " + info.usage + "\n" +
           GuideLine("What it does and the ranges of its arguments");
}

[[noreturn]] void FailUnknownTopic(const std::string& topic, const script::CommandRegistry& registry)
{
    // Suggestions are drawn from command-line and script names together.
    std::vector<std::string> known = CommandLineNames();
    for (const script::CommandInfo* info : registry.List()) known.push_back(info->name);
    throw UsageError("unknown command " + topic + " (nearest known: " + script::NearestName(topic, known) + ")");
}

} // namespace

std::string HelpText(const std::string& topic, const script::CommandRegistry& registry)
{
    if (topic.empty()) {
        return UsageText() + "session script commands (verdigo-host help COMMAND for one):\n" +
               script::FormatCommandList(registry) +
               GuideLine("The session-script language, every command and the object's parameters");
    }
    // Command-line topics are looked up first, so a topic that shares a script command's name
    // shows the command-line help.
    const std::string commandLine = CommandLineHelp(topic);
    if (!commandLine.empty()) return commandLine;
    if (const script::CommandInfo* info = registry.Find(topic)) return ScriptCommandHelp(*info);
    FailUnknownTopic(topic, registry);
}

} // namespace verdigo::cli
