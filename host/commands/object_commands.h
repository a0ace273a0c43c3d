#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// create-object, delete-node, time, set, expect-param, expect-log.
void RegisterObjectCommands(script::CommandRegistry& registry, Session* session);

// The node named by a script argument; throws a ScriptError naming it when it does not exist.
HostNode& NodeNamed(Session& session, const std::string& name);

// "incomplete: writing to it failed: REASON" when a write of the plug-in to its log failed; empty otherwise.
std::string LogIncompleteness(const Session& session);

} // namespace verdigo::host
