#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// viewport, create-start, create-move, create-click, create-abort, expect-creation.
void RegisterCreationCommands(script::CommandRegistry& registry, Session* session);

} // namespace verdigo::host
