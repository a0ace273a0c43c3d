#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "script/command.h"

namespace verdigo::script {

using CommandHandler = std::function<void(const Command&)>;

struct CommandInfo {
    std::string name;
    std::string usage;   // one line, e.g. "echo TEXT..." ; shown by help
    CommandHandler handler;
};

// The commands a session understands. Families of commands register themselves explicitly: each
// file host/commands/<family>.cpp exposes `void Register<Family>Commands(CommandRegistry&, ...)`,
// and host/cli/command_list.cpp calls them all from one list. (Self-registering static objects
// would be dropped by the linker from a static library when nothing else refers to their file.)
class CommandRegistry {
public:
    // Throws std::logic_error for a bad name, a duplicate name or an empty handler: those are
    // programming errors in the host, not script errors.
    void Register(const std::string& name, const std::string& usage, CommandHandler handler);

    const CommandInfo* Find(const std::string& name) const;

    // The known name with the smallest edit distance to `name` (ties: the alphabetically first);
    // empty when nothing is registered.
    std::string Nearest(const std::string& name) const;

    // All commands, sorted by name.
    std::vector<const CommandInfo*> List() const;

private:
    std::map<std::string, CommandInfo> commands_;
};

// "  usage\n" per command, for help texts.
std::string FormatCommandList(const CommandRegistry& registry);

} // namespace verdigo::script
