#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// create-object, delete-node, time, set, expect-param, expect-log.
void RegisterObjectCommands(script::CommandRegistry& registry, Session* session);

// The node that the command's argument `index` names; when there is none, throws a ScriptError that names the command,
// the name and the nearest name a node has.
HostNode& NodeNamed(Session& session, const script::Command& command, std::size_t index);

// "incomplete: writing to it failed: REASON" when a write of the plug-in to its log failed; empty otherwise.
std::string LogIncompleteness(const Session& session);

} // namespace verdigo::host
