#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// add-source, add-surface, add-instance, erase-instances, expect-instances, expect-sources, expect-surfaces,
// expect-instance.
void RegisterInstanceCommands(script::CommandRegistry& registry, Session* session);

} // namespace verdigo::host
