#pragma once
#include "script/command_registry.h"
#include "script/script_runner.h"
#include "session/session.h"

namespace verdigo::host {

// add-source, add-surface, add-instance, erase-instances, expect-instances, expect-sources, expect-surfaces,
// expect-instance. The runner hands a run's consecutive add-source, add-surface and add-instance lines to
// their object at once.
void RegisterInstanceCommands(script::CommandRegistry& registry, script::ScriptRunner& runner, Session* session);

// The scatter object of the node that the command's argument `index` names; fails the line for any other node.
Object& ScatterObjectOf(Session& session, const script::Command& command, std::size_t index);

} // namespace verdigo::host
