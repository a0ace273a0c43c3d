#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// add-source, add-surface, add-instance, erase-instances, expect-instances, expect-sources, expect-surfaces,
// expect-instance.
void RegisterInstanceCommands(script::CommandRegistry& registry, Session* session);

// The scatter object of the node named so; fails the line for any other node.
Object& ScatterObjectOf(Session& session, const std::string& nodeName);

} // namespace verdigo::host
