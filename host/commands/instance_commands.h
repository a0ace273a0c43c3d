#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// add-source, add-surface, add-instance, erase-instances, expect-instances, expect-sources, expect-surfaces,
// expect-instance.
void RegisterInstanceCommands(script::CommandRegistry& registry, Session* session);

// The scatter object on the node named by a script argument; throws a ScriptError when there is none.
Object& ScatterObjectOf(Session& session, const std::string& nodeName);

} // namespace verdigo::host
