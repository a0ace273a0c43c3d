#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// add-source, add-surface, add-instance, erase-instances, expect-instances, expect-sources, expect-surfaces,
// expect-instance.
void RegisterInstanceCommands(script::CommandRegistry& registry, Session* session);

// The scatter object of the node that the command's argument `index` names; fails the line for any other node.
Object& ScatterObjectOf(Session& session, const script::Command& command, std::size_t index);

} // namespace verdigo::host
