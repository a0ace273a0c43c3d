#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// export-mesh, expect-mesh, dump-particles, expect-particles.
void RegisterExportCommands(script::CommandRegistry& registry, Session* session);

} // namespace verdigo::host
