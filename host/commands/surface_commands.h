#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// add-terrain, add-obj, node-transform, object-offset: surface meshes and where their nodes stand.
void RegisterSurfaceCommands(script::CommandRegistry& registry, Session* session);

} // namespace verdigo::host
