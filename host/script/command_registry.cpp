#include "script/command_registry.h"

#include <algorithm>
#include <stdexcept>

#include "script/script_error.h"
#include "script/script_parser.h"

namespace verdigo::script {
namespace {

std::size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// A name is valid exactly when the parser would read it as a command name.
bool IsCommandName(const std::string& name)
{
    try {
        const auto command = ParseLine(name, {}, 0);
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
    return found == commands_.end() ? nullptr : &found->second;
}

std::string CommandRegistry::Nearest(const std::string& name) const
{
    std::string best;
    std::size_t bestDistance = 0;
    for (const auto& entry : commands_) {
        const std::size_t distance = EditDistance(name, entry.first);
        if (best.empty() || distance < bestDistance) {
            best = entry.first;
            bestDistance = distance;
        }
    }
    return best;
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
