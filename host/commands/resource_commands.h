#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// memory, expect-same-file: checks for long sessions (memory bounded by the work held, files that round-trip).
void RegisterResourceCommands(script::CommandRegistry& registry, Session* session);

} // namespace verdigo::host
