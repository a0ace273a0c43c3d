/*
 * Keeps the commands a session understands in a map ordered by name, so lookup, the nearest-name
 * hint and the help list all see names in sorted order. Register refuses three things with
 * std::logic_error: a name the parser would not read back unchanged as a bare command, an empty
 * handler, and a repeated name.
 */
#include "script/command_registry.h"

#include <stdexcept>

#include "script/nearest_name.h"
#include "script/script_error.h"
#include "script/script_parser.h"

namespace verdigo::script {
namespace {

// A name is valid exactly when the parser would read it as a command name.
bool IsCommandName(const std::string& name)
{
    try {
        const auto command = ParseLine(name, {}, 0);
        // The name must come back whole and with no arguments: "a b" parses to name a, "x # y"
        // loses its comment, and "k=v" is no name at all, so each is refused.
        return command && command->name == name && command->positional.empty() && command->named.empty();
    } catch (const ScriptError&) {
        return false;
    }
}

} // namespace

void CommandRegistry::Register(const std::string& name, const std::string& usage, CommandHandler handler)
{
    if (!IsCommandName(name)) throw std::logic_error("bad script command name: \"" + name + "\"");
    if (!handler) throw std::logic_error("script command without a handler: " + name);
    if (!commands_.emplace(name, CommandInfo{name, usage, std::move(handler)}).second)
        throw std::logic_error("script command registered twice: " + name);
}

const CommandInfo* CommandRegistry::Find(const std::string& name) const
{
    const auto found = commands_.find(name);
    // The pointer stays valid while the registry lives, because map nodes do not move when later
    // commands are added.
    return found == commands_.end() ? nullptr : &found->second;
}

std::string CommandRegistry::Nearest(const std::string& name) const
{
    std::vector<std::string> names;
    for (const auto& entry : commands_) names.push_back(entry.first);
    return NearestName(name, names);
}

std::vector<const CommandInfo*> CommandRegistry::List() const
{
    std::vector<const CommandInfo*> list;
    for (const auto& entry : commands_) list.push_back(&entry.second);
    return list;
}

std::string FormatCommandList(const CommandRegistry& registry)
{
    std::string text;
    for (const CommandInfo* info : registry.List()) text += "  " + info->usage + "\n";
    return text;
}

} // namespace verdigo::script
