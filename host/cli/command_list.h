#pragma once

#include "script/command_registry.h"
#include "script/script_runner.h"
#include "session/session.h"

namespace verdigo::cli {

// The one list of every command family a session understands (see CommandRegistry for why the
// families are listed explicitly rather than registering themselves).
// Handlers reach the session through `session`; help lists the commands with a null session, which no handler
// then runs.
void RegisterAllCommands(script::CommandRegistry& registry, script::ScriptRunner& runner, host::Session* session);

} // namespace verdigo::cli
