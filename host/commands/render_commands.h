#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// render, expect-rendered, set-material, write-render-report.
void RegisterRenderCommands(script::CommandRegistry& registry, Session* session);

} // namespace verdigo::host
